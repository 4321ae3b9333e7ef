# How layers, programs and content are built.

add_link_options(-Wl,--as-needed)

# Lists the source files under a folder; the build notices when one is added.
function(find_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(use_precompiled_header target)
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${PRECOMPILED_HEADER})
    target_compile_options(${target} PRIVATE "SHELL:-include-pch ${PRECOMPILED_HEADER}")
    add_dependencies(${target} precompiled)
endfunction()

# A layer hands its object files to whatever links it. An archive would not do: the linker would drop the classes that
# only content names.
function(add_layer name folder)
    cmake_parse_arguments(layer "" "" "EXCEPT;PUBLIC;PRIVATE" ${ARGN})
    find_sources(sources ${folder})
    foreach(except ${layer_EXCEPT})
        list(FILTER sources EXCLUDE REGEX "/${except}(/|$)")
    endforeach()

    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${layer_PUBLIC})
    if(NOT sources)
        return()
    endif()

    add_library(${name}-objects OBJECT ${sources})
    target_include_directories(${name}-objects PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name}-objects PRIVATE ${layer_PUBLIC} ${layer_PRIVATE})
    use_precompiled_header(${name}-objects)
    target_sources(${name} INTERFACE
        "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:${name}-objects>>")
    foreach(library ${layer_PRIVATE})
        target_link_libraries(${name} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
endfunction()

function(add_linked_executable name)
    cmake_parse_arguments(program "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${program_SOURCES})
    target_link_libraries(${name} PRIVATE ${program_LINK})
    use_precompiled_header(${name})
endfunction()

function(add_program name)
    file(GLOB main CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/apps/${name}.cpp)
    if(main)
        add_linked_executable(${name} SOURCES ${main} LINK ${ARGN})
    endif()
endfunction()

# Packs the given content folders into a folder of the build. It runs every time; the packer checks the content first,
# as `duelgate-content check` does, and skips what is unchanged.
function(add_content name output)
    if(NOT TARGET duelgate-content)
        add_custom_target(${name})
        return()
    endif()
    add_custom_target(${name} ALL
        COMMAND duelgate-content pack ${ARGN} --out ${CMAKE_BINARY_DIR}/${output} --cache ${CMAKE_BINARY_DIR}/pack-cache
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# Programs find their settings beside their own folder, as they do the packed content.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/config ${CMAKE_BINARY_DIR}/config SYMBOLIC)
