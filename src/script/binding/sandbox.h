#pragma once

struct lua_State;

namespace noxa {

/// Narrows the standard libraries to what scripts from a mirror may have. They get no way to load native code, start
/// a process, leave the client or change the machine's files outside the data folder; `io` opens files only where
/// `script_files` allows; `load` and `loadstring` take source text only; `debug` keeps `traceback` and `getinfo`;
/// coroutines nest only so deep that the machine's stack holds them. What is replaced stays in the registry for the
/// replacements' own use, where no script reaches it.
void NarrowLibraries(lua_State* lua);

/// How deeply coroutines may resume one another.
inline constexpr int kDeepestCoroutineNesting = 200;

}  // namespace noxa
