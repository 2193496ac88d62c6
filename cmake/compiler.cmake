set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -pipe)
# g++ 12 raises these inside the standard library for correct code.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                    -Wno-stringop-overread -Wno-free-nonheap-object)
# Vectors start as zero. That gives them constructors, but they stay safe to copy as bytes.
add_compile_definitions(GLM_FORCE_CTOR_INIT)
add_compile_options(-Wno-class-memaccess)
# Some libraries ask for this one, and a precompiled header only serves files that agree with it.
add_compile_definitions(_REENTRANT)
# The same inputs give the same numbers on every processor: a multiply and an add are never fused into one step,
# which arm64 would do and x86-64 would not, each rounding differently.
add_compile_options(-ffp-contract=off)
add_link_options(-fuse-ld=mold -Wl,--as-needed)

if(NOXA_SANITIZE)
    add_compile_options(-fsanitize=${NOXA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${NOXA_SANITIZE})
    # The checks keep a record for every place they watch, full of addresses. Linked at a fixed address, those need
    # no relocation entries; with that and packed debugging lines, each test program takes about 40% less disk.
    add_link_options(-no-pie -Wl,--compress-debug-sections=zlib)
endif()
if(NOXA_SANITIZE MATCHES "thread")
    # The web socket library's handlers run inside fences, which the thread checks cannot follow; g++ says so.
    add_compile_options(-Wno-tsan)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
