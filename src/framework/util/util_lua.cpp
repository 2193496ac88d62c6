#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/text.h"
#include "engine/core/threads.h"
#include "engine/os/paths.h"
#include "framework/facade/facade.h"
#include "framework/seams/platform_links.h"
#include "framework/util/util.h"
#include "script/script_error.h"

namespace noxa {
namespace {

constexpr std::string_view kChunkName = "LuaScriptManager";

Value RunText(std::string_view text) {
    auto* host = AppFacade::Instance().GetManager<LuaScriptMgr>(ManagerName::Lua);
    if (!host) throw Error("The Lua host has not been started");
    return host->DoString(text, kChunkName);
}

std::string RunForRemoteConsole(const std::string& text) {
    try {
        const Value result = RunText(text);
        return result.IsNil() ? "" : result.ToString();
    } catch (const ScriptError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return ErrorText::Of(error).ToString();
    }
}

LuaResults CallByFullName(std::string_view fullName, Varargs args) {
    return LuaScriptMgr::Instance().CallLuaFunction(fullName, args);
}

/// Two texts in front are a module and its function; else the first is a whole name.
LuaResults CallFromScript(std::string_view name, Varargs args) {
    const std::string* func = args.empty() ? nullptr : args.front().Peek<std::string>();
    return func ? Util::CallMethodWith(name, *func, args.subspan(1)) : CallByFullName(name, args);
}

ScriptObject& TableOf(const Value& value) {
    const auto* table = value.Peek<std::shared_ptr<ScriptObject>>();
    if (!table || !(*table)->IsTable()) throw Error("table expected, got " + value.KindName());
    return **table;
}

void BytesToLuaString(const Value& table, std::string_view sourceField, std::string_view targetField) {
    const Value source = TableOf(table).Get(sourceField);
    if (source.GetType() == &TypeOf<Bytes>()) TableOf(table).Set(targetField, AsText(FromValue<ByteSpan>(source)));
}

void LuaStringToBytes(const Value& table, std::string_view sourceField, std::string_view targetField) {
    const Value source = TableOf(table).Get(sourceField);
    const bool isText = source.Peek<std::string>() || source.IsNumeric();
    TableOf(table).Set(targetField, isText ? ToValue(ToBytes(FromValue<std::string>(source))) : Value());
}

}  // namespace

void Util::DescribeLuaCalls(TypeBuilder<Util>& type) {
    type.Static("CallMethod", &CallFromScript, Scripted)
        .Static("CallMethodCacheFunc", &CallFromScript, Scripted)
        .Static("CallMethodFullName", &CallByFullName, Scripted)
        .Static("DoString", &DoString, Scripted)
        .Static("ReDoFile", &ReDoFile, Scripted)
        .Static(
            "DoByte", [](const Value& /*bytes*/) { return Value(); }, Scripted)
        .Static("GetFileBuffer", &GetFileBuffer, Scripted)
        .Static("GetRuntimeLuaPath", &GetRuntimeLuaPath, Scripted)
        .Static("GetRuntimeDownloadPath", &GetRuntimeDownloadPath, Scripted)
        .Static("BytesToLuaString", &BytesToLuaString, Scripted)
        .Static("LuaStringToBytes", &LuaStringToBytes, Scripted)
        .Static("RegisterLogCallBack", &RegisterLogCallBack, Scripted)
        .Static("NoxaLogCallBack", &NoxaLogCallBack, Scripted)
        .Static("StartRemoteDebug", &StartRemoteDebug, Scripted)
        .StaticField("_luaLogCallBackFunc", &_luaLogCallBackFunc, Scripted)
        .StaticField("_logInfo", &_logInfo, Scripted);
}

LuaResults Util::CallMethodWith(std::string_view module, std::string_view func, Varargs args) {
    constexpr std::string_view kCopied = "(Clone)";
    // Objects call such short names from frame to frame, so the name is put together on the stack.
    std::array<char, 128> room;
    if (module.size() + 1 + func.size() > room.size()) {
        return CallByFullName(text::Replace(StringConcat(module, ".", func), kCopied, ""), args);
    }
    char* end = std::ranges::copy(module, room.data()).out;
    *end++ = '.';
    end = std::ranges::copy(func, end).out;
    // From left to right, as in a replacement of every "(Clone)" in the whole name.
    std::string_view rest(room.data(), end - room.data());
    char* kept = room.data();
    for (size_t at; (at = rest.find(kCopied)) != std::string_view::npos; rest.remove_prefix(at + kCopied.size())) {
        std::memmove(kept, rest.data(), at);
        kept += at;
    }
    std::memmove(kept, rest.data(), rest.size());
    return CallByFullName(std::string_view(room.data(), kept + rest.size() - room.data()), args);
}

LuaResults Util::DoString(std::string_view str) {
    if (str.empty()) return std::nullopt;
    try {
        return std::vector{RunText(str)};
    } catch (const std::exception& error) {
        LogError(ErrorText::Of(error).ToString());
        return std::nullopt;
    }
}

void Util::ReDoFile(std::string_view fileName) {
    LuaScriptMgr::Instance().DoFile(fileName);
}

std::string Util::GetFileBuffer(std::string_view relativePath) {
    if (const auto bytes = LuaScriptMgr::Instance().ReadDataFile(relativePath)) return std::string(AsText(*bytes));
    noxa::Log::Error("No File :{0}", relativePath);
    return {};
}

std::string Util::GetRuntimeLuaPath() {
    return JoinPath(DataPath(), "lua");
}

std::string Util::GetRuntimeDownloadPath() {
    return JoinPath(DataPath(), "download");
}

void Util::RegisterLogCallBack(std::string callBackFuncName) {
    _luaLogCallBackFunc = std::move(callBackFuncName);
    if (ICrashReports* reports = Seam<ICrashReports>::Get()) reports->RegisterLogCallBack(&NoxaLogCallBack);
}

void Util::NoxaLogCallBack(const std::string& message, const std::string& stackTrace, LogType logType) {
    if (logType != LogType::Exception) return;
    if (!MainThread::IsCurrent()) {
        MainThread::Post([=] { NoxaLogCallBack(message, stackTrace, logType); });
        return;
    }
    const std::string function = _luaLogCallBackFunc.value_or("");
    if (function.empty()) return;
    _logInfo = StringConcat(message, "\n", stackTrace, "\n");
    CallMethodFullName(function, *_logInfo);
}

void Util::StartRemoteDebug(const std::string& host, const std::string& id) {
    IRemoteConsole* console = Seam<IRemoteConsole>::Get();
    if (!console) throw Error("This program has no remote console");
    console->Start(host, "/websocket", "/upload", id, &RunForRemoteConsole);
}

}  // namespace noxa
