#pragma once

#include <string>

#include "engine/core/bytes.h"
#include "engine/reflect/function.h"

namespace noxa {

/// Rewrites scripts as they load so that they can time their own functions. With the default names,
///
///     function f(a) return a end    becomes    function f(a) _BPS(0) return _EPSR( a ) end
///
/// and a body that runs to its end calls `_EPS()`. The scripts define those three. Every line keeps its number.
class LuaProfiler {
public:
    static void Describe(TypeBuilder<LuaProfiler>& type);

    /// Leaves precompiled chunks alone, and scripts for whose path the scripts' "ExceptFunc" answers true or fails.
    static Bytes InsertProfilerCode(Bytes source, std::string_view path);
    /// The id of a text such as "[Lua] name@path@line"; the same text always gets the same.
    static int RegisterInfo(const std::string& info);

    // The settings last as long as the application, like the table of texts.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Only scripts read it.
    static bool DebugMode();
    static void SetDebugMode(bool debugMode);
    static const std::string& BPS_Name();
    static void SetBPS_Name(std::string name);
    static const std::string& EPS_Name();
    static void SetEPS_Name(std::string name);
};

}  // namespace noxa
