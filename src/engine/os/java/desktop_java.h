#pragma once

#include <deque>
#include <functional>
#include <map>

#include "engine/core/service.h"
#include "engine/os/java/java_class.h"

namespace noxa {

/// The Java side of the desktop build: classes written in C++ and found by name. It starts with the platform's
/// common classes; a module defines those of the app's own that it calls, or adds to one that is there.
///
///     DesktopJava::Get().Define("com.base.Torch").Static("SetLevel", [](int32_t level) { ... });
class DesktopJava {
public:
    static constexpr std::string_view kActivityClass = "android.app.Activity";

    struct Call {
        std::string className;
        std::string method;
        JavaArgs args;
    };

    static DesktopJava& Get() { return Service<DesktopJava>(); }

    DesktopJava();

    /// The class of that name, made if it is new.
    JavaClass& Define(std::string_view name);
    /// As on a phone whose app lacks the class. Handles that exist go on working.
    void Remove(std::string_view name);
    /// Throws `JavaError` if there is none.
    JavaClass& Require(std::string_view name) const;

    const JavaRef& Activity() const { return m_Activity; }

    /// The recent calls of methods of that name, oldest first: this is how one sees which intents were started or
    /// which dialogs shown.
    std::vector<Call> CallsOf(std::string_view method) const;
    /// Keeps the call for `CallsOf`, and writes it as one line to the stand-in's record (`RecordStandInLine`), with
    /// what the masks hide replaced.
    void Record(Call call);
    /// A mask changes the written line's copy of a call's arguments, as it hides a key or a password; the calls that
    /// `CallsOf` returns stay whole.
    void AddMask(std::function<void(Call&)> mask);

    /// `Class.method(arguments)`, with texts quoted and objects by their class.
    static std::string Describe(const Call& call);

private:
    std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> m_Classes;
    JavaRef m_Activity;
    std::deque<Call> m_Calls;
    std::vector<std::function<void(Call&)>> m_Masks;
};

}  // namespace noxa
