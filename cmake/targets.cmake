# Targets take every source file below their folder, so adding a file needs no edit here.

# The standard headers that nearly every file uses are compiled once.
set(NOXA_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <deque> <filesystem> <functional>
    <list> <map> <memory> <mutex> <optional> <set> <source_location> <span> <stop_token> <string> <thread>
    <unordered_map> <unordered_set> <utility> <variant> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(noxa_precompiled_headers name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()
noxa_precompiled_headers(common_headers ${NOXA_COMMON_HEADERS})

function(noxa_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# noxa_library(<name> <folder>): everything in the folder but its main.cpp.
function(noxa_library name folder)
    noxa_sources(sources ${folder})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()

function(noxa_program name main library)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${library})
    target_precompile_headers(${name} REUSE_FROM common_headers)
endfunction()
