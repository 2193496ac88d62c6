#pragma once

struct lua_State;

// The openers of the C modules. Each returns its module's table.

// The JSON library has no header.
extern "C" int luaopen_cjson(lua_State* lua);
extern "C" int luaopen_cjson_safe(lua_State* lua);

namespace noxa {

int OpenSqliteModule(lua_State* lua);
int OpenProtobufModule(lua_State* lua);

}  // namespace noxa
