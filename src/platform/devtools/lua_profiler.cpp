#include "platform/devtools/lua_profiler.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/reflect/type_builder.h"
#include "platform/devtools/lua_tokens.h"

namespace noxa {

namespace {

struct ProfilerState {
    bool enabled = false;
    bool debugMode = false;
    std::string bpsName = "_BPS";
    std::string epsName = "_EPS";
    Function ExceptFunc;
    TextMap<int> cachedInfos;
};

ProfilerState& State() {
    return Service<ProfilerState>();
}

/// One forward pass over one script.
class Instrumenter {
public:
    Instrumenter(std::string_view source, std::string_view path) : m_Source(source), m_Path(path), m_Tokens(source) {
        m_Output.reserve(source.size() + std::min<size_t>(source.size() / 5, 1000));
    }

    std::string Run() {
        for (Token token = m_Tokens.Next(); !token.text.empty(); token = m_Tokens.Next()) {
            if (token.text == "function") ScanFunction();
        }
        Insert(m_Source.size(), "");
        return std::move(m_Output);
    }

private:
    using Token = LuaTokens::Token;

    void ScanFunction() {
        Token token = m_Tokens.Next();
        const std::string_view name = token.isWord ? token.text : "[UNKNOW]";
        while (!token.text.empty() && token.text != ")") token = m_Tokens.Next();
        const int id = LuaProfiler::RegisterInfo(Format("[Lua] {0}@{1}@{2}", name, m_Path, m_Tokens.Line()));
        Insert(m_Tokens.Position(), Format(" {0}({1})", LuaProfiler::BPS_Name(), id));
        // A body that opens with a parenthesis would read as a call of the sample's result.
        if (LuaTokens(m_Tokens).Next().text == "(") m_Output += ';';
        ScanBody();
    }

    void ScanBody() {
        for (int depth = 1; depth > 0;) {
            const Token token = m_Tokens.Next();
            if (token.text.empty()) return;
            if (token.text == "function") {
                ScanFunction();
            } else if (token.text == "if" || token.text == "do") {  // Every loop that has an "end" has a "do".
                ++depth;
            } else if (token.text == "return") {
                depth -= ScanReturn() == "end";
            } else if (token.text == "end" && --depth == 0) {
                Insert(token.start, LuaProfiler::EPS_Name() + "() ");
            }
        }
    }

    /// Returns the word that ends the statement's block.
    std::string_view ScanReturn() {
        Insert(m_Tokens.Position(), " " + LuaProfiler::EPS_Name() + "R(");
        std::vector<size_t> semicolons;  // Those after the last value, which would end up inside the call.
        Token token = m_Tokens.Next();
        for (; !EndsBlock(token.text); token = m_Tokens.Next()) {
            if (token.text == ";") semicolons.push_back(token.start);
            if (token.isWord || token.text.size() > 1 || token.text == "{") semicolons.clear();
            if (token.text == "function") ScanFunction();
        }
        for (const size_t semicolon : semicolons) {
            Insert(semicolon, " ");
            ++m_Copied;
        }
        Insert(token.start, ") ");
        return token.text;
    }

    static bool EndsBlock(std::string_view word) {
        return word.empty() || word == "end" || word == "else" || word == "elseif" || word == "until";
    }

    /// Copies the source up to a position first.
    void Insert(size_t position, std::string_view code) {
        m_Output.append(m_Source.substr(m_Copied, position - m_Copied)).append(code);
        m_Copied = position;
    }

    std::string_view m_Source;
    std::string_view m_Path;
    LuaTokens m_Tokens;
    std::string m_Output;
    size_t m_Copied = 0;
};

/// A failing exclusion function must not stop the script from loading, so the script is then left as it is.
bool IsExcepted(std::string_view path) {
    try {
        return Service<ProfilerState>().ExceptFunc(path).IsTruthy();
    } catch (const std::exception& error) {
        Log::Error("[LuaProfiler] ExceptFunc failed for {0}, so it loads unprofiled: {1}", path, error.what());
        return true;
    }
}

}  // namespace

void LuaProfiler::Describe(TypeBuilder<LuaProfiler>& type) {
    type.StaticProperty("Enabled", &Enabled, &SetEnabled, Scripted)
        .StaticProperty("DebugMode", &DebugMode, &SetDebugMode, Scripted)
        .StaticProperty("BPS_Name", &BPS_Name, &SetBPS_Name, Scripted)
        .StaticProperty("EPS_Name", &EPS_Name, &SetEPS_Name, Scripted)
        .StaticProperty(
            "ExceptFunc", [] { return Service<ProfilerState>().ExceptFunc; },
            [](Function except) { Service<ProfilerState>().ExceptFunc = std::move(except); }, Scripted)
        .Static("RegisterInfo", &RegisterInfo, Scripted)
        // The host has no profiler of its own to pass samples to.
        .Static(
            "BeginSample", [](int) {}, Scripted)
        .Static(
            "EndSample", [] {}, Scripted);
}

Bytes LuaProfiler::InsertProfilerCode(Bytes source, std::string_view path) {
    const std::string_view text = AsText(source);
    const bool precompiled = text.starts_with("\033Lua") || text.starts_with("\033LJ");
    if (!Enabled() || precompiled || IsExcepted(path)) return source;

    Bytes rewritten = ToBytes(Instrumenter(text, path).Run());
    Log::Info("<color=yellow>[LuaProfiler] InsertProfilerCode: {0}</color> C = {1}", path,
              Service<ProfilerState>().cachedInfos.size());
    return rewritten;
}

bool LuaProfiler::Enabled() {
    return State().enabled;
}

void LuaProfiler::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

bool LuaProfiler::DebugMode() {
    return State().debugMode;
}

void LuaProfiler::SetDebugMode(bool debugMode) {
    State().debugMode = debugMode;
}

const std::string& LuaProfiler::BPS_Name() {
    return State().bpsName;
}

void LuaProfiler::SetBPS_Name(std::string name) {
    State().bpsName = std::move(name);
}

const std::string& LuaProfiler::EPS_Name() {
    return State().epsName;
}

void LuaProfiler::SetEPS_Name(std::string name) {
    State().epsName = std::move(name);
}

int LuaProfiler::RegisterInfo(const std::string& info) {
    TextMap<int>& infos = Service<ProfilerState>().cachedInfos;
    return infos.try_emplace(info, static_cast<int>(infos.size())).first->second;
}

}  // namespace noxa
