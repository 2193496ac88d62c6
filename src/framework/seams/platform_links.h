#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/bytes.h"
#include "engine/core/log.h"
#include "engine/core/service.h"

namespace noxa {

/// The place of an interface's one implementation, which a higher layer fills where it registers its types.
template <class Interface>
class Seam {
public:
    static void Fill(std::unique_ptr<Interface> implementation) {
        Service<Seam>().m_Implementation = std::move(implementation);
    }
    /// Null while it is open.
    static Interface* Get() { return Service<Seam>().m_Implementation.get(); }

private:
    std::unique_ptr<Interface> m_Implementation;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    /// Sends one record to the app's native layer.
    virtual void Submit(const std::string& recordName, const std::string& json) = 0;
};

class ICrashReports {
public:
    using LogCallBack = void (*)(const std::string& message, const std::string& stackTrace, LogType type);

    virtual ~ICrashReports() = default;
    virtual void ReportException(const std::string& name, const std::string& message, const std::string& stack) = 0;
    /// The callback hears of every later log entry, once however often it is registered, on any thread.
    virtual void RegisterLogCallBack(LogCallBack callback) = 0;
};

class IRemoteConsole {
public:
    /// Runs a script's text and answers with its result or its error.
    using ScriptRunner = std::function<std::string(const std::string&)>;

    virtual ~IRemoteConsole() = default;
    virtual void Start(const std::string& host, const std::string& webSocketPath, const std::string& uploadPath,
                       const std::string& roomId, ScriptRunner runner) = 0;
};

class IScriptProfiler {
public:
    virtual ~IScriptProfiler() = default;
    /// Sees each script before it is compiled, and returns what to compile.
    virtual Bytes InsertProfilerCode(Bytes source, std::string_view path) = 0;
};

}  // namespace noxa
