# Cross-building for the phone's processor: Debian's cross compiler, and the arm64 builds of the libraries that sit
# beside the machine's own in /usr. The programs it makes run here through the kernel's emulator handler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")

# The cross compiler looks for its linker among its own programs only, so a folder of its own offers it mold under
# both of the names it may ask for.
find_program(NOXA_MOLD mold REQUIRED)
set(linker ${CMAKE_BINARY_DIR}/linker)
file(MAKE_DIRECTORY ${linker})
foreach(name ld ld.mold)
    file(CREATE_LINK ${NOXA_MOLD} ${linker}/${name} SYMBOLIC)
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -B${linker}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT " -B${linker}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS_INIT " -B${linker}")
