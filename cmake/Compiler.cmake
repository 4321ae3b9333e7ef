# Compiler settings, the compile cache and the precompiled header.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR "g++ 12 frees an aggregate temporary inside co_await twice. Use a preset: they pick clang 19.")
endif()

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# No fused multiply-add: server and client must compute the same floats.
set(language_options -std=c++20 -ffp-contract=off -pthread)
add_compile_options(${language_options} -Wall -Wextra -Wno-missing-field-initializers -Werror
                    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
add_link_options(-fuse-ld=mold)

# Paths are hashed relative to the checkout, so that clones and work trees share the cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# A precompiled header holds absolute paths, so CMake's own would defeat the cache. Ours is built in each checkout, and
# the cache hashes the checksum file beside it, which depends only on the header's text and the options.
set(PRECOMPILED_HEADER ${CMAKE_BINARY_DIR}/Precompiled.pch)
separate_arguments(preset_options UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
set(precompile ${CMAKE_CXX_COMPILER} ${preset_options} ${language_options} -x c++-header
    ${CMAKE_CURRENT_LIST_DIR}/Precompiled.h)
add_custom_command(OUTPUT ${PRECOMPILED_HEADER}
    COMMAND ${precompile} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
            -MD -MF ${PRECOMPILED_HEADER}.d -o ${PRECOMPILED_HEADER}
    COMMAND ${precompile} -E -P -dD | sha256sum > ${PRECOMPILED_HEADER}.sum
    DEPFILE ${PRECOMPILED_HEADER}.d
    COMMENT "Precompiling the library headers")
add_custom_target(precompiled DEPENDS ${PRECOMPILED_HEADER})
