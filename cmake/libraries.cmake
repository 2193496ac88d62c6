# One imported target, PkgConfig::<name>, for each group of system libraries.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(noxa_import name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
endfunction()

noxa_import(Window sdl2 egl glesv2)
noxa_import(Media freetype2 stb tinygltf libavformat libavcodec libavutil libswscale libswresample)
noxa_import(Bullet bullet)
noxa_import(Data zlib libzip liblzma libcrypto libpcre2-8 fmt)
noxa_import(Curl libcurl)
noxa_import(Tls libssl)
noxa_import(Sqlite sqlite3)
noxa_import(Lua luajit)
# Linked statically: a bound call makes several calls into it, and each would take a detour through the loader's table.
find_library(LUAJIT_STATIC libluajit-5.1.a REQUIRED)
set_property(TARGET PkgConfig::Lua PROPERTY INTERFACE_LINK_LIBRARIES ${LUAJIT_STATIC} ${CMAKE_DL_LIBS} m)
noxa_import(Protobuf protobuf)
noxa_import(Benchmark benchmark)

find_library(LUA_CJSON liblua5.1-cjson.a REQUIRED)
find_library(RECAST Recast REQUIRED)
find_library(DETOUR Detour REQUIRED)
