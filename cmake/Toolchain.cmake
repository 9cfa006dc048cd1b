# Compiler settings, the compiler cache and the precompiled header, and the functions that apply them to a target.

set(CORVEL_ENGINE_LEVEL 2 CACHE STRING "Optimisation level of the engine and the online simulation")
set(CORVEL_FEATURE_LEVEL 2 CACHE STRING "Optimisation level of the features and the tests")
option(CORVEL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(CORVEL_THREAD_SANITIZE "Build with ThreadSanitizer" OFF)
option(CORVEL_COVERAGE "Build with clang's source-based coverage, for tools/reach" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

add_compile_options(
    -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers -Wno-range-loop-construct
    -ffp-contract=off -gline-tables-only -fdebug-compilation-dir=. "SHELL:-Xclang -fno-pch-timestamp")
# std::stable_sort of libstdc++ 12 calls a function that the same library deprecates.
add_compile_options(-Wno-deprecated-declarations)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED)
add_link_options(-fuse-ld=lld-19 LINKER:--as-needed LINKER:--threads=2)
include_directories(${PROJECT_SOURCE_DIR}/src)

if(CORVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(CORVEL_THREAD_SANITIZE)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(CORVEL_COVERAGE)
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/tools/cached-compile)
endif()

# One precompiled header for each optimisation level. Its bytes name this checkout, so the cache is given a checksum
# of its source in their place and can hit across checkouts.
set(precompiled ${PROJECT_SOURCE_DIR}/src/engine/Precompiled.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${precompiled})
file(SHA256 ${precompiled} precompiled_checksum)
file(CONFIGURE OUTPUT Empty.cpp CONTENT "")
foreach(level IN ITEMS ${CORVEL_ENGINE_LEVEL} ${CORVEL_FEATURE_LEVEL})
    if(NOT TARGET corvel_pch${level})
        add_library(corvel_pch${level} OBJECT ${PROJECT_BINARY_DIR}/Empty.cpp)
        target_compile_options(corvel_pch${level} PRIVATE -O${level})
        target_precompile_headers(corvel_pch${level} PRIVATE <engine/Precompiled.h>)
        set_target_properties(corvel_pch${level} PROPERTIES CXX_COMPILER_LAUNCHER "")
        file(CONFIGURE OUTPUT CMakeFiles/corvel_pch${level}.dir/cmake_pch.hxx.pch.sum CONTENT ${precompiled_checksum})
    endif()
endforeach()

# Sets `result` to every .cpp file below the given folders.
function(corvel_sources result)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
    set(${result} ${found} PARENT_SCOPE)
endfunction()

function(corvel_optimise target level)
    target_compile_options(${target} PRIVATE -O${level})
    target_precompile_headers(${target} REUSE_FROM corvel_pch${level})
    target_link_libraries(${target} PUBLIC fmt::fmt)
endfunction()

function(corvel_library target level)
    add_library(${target} STATIC ${PROJECT_BINARY_DIR}/Empty.cpp ${ARGN})
    corvel_optimise(${target} ${level})
endfunction()

function(corvel_executable target level)
    add_executable(${target} ${PROJECT_BINARY_DIR}/Empty.cpp ${ARGN})
    add_dependencies(${target} art)
    corvel_optimise(${target} ${level})
endfunction()
