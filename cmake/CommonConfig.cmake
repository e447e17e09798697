# Compile settings shared by every target of the project.
add_library(zl_common INTERFACE)
target_compile_features(zl_common INTERFACE cxx_std_20)
target_compile_options(zl_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(zl_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# zl_export_interfaces(<executable> <static libraries...>): the modules the executable loads
# take these interfaces from it instead of holding copies of their own, so a class has one
# meta-object and one vtable in the process. The libraries are linked in whole and exported.
function(zl_export_interfaces target)
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    foreach(lib IN LISTS ARGN)
        target_link_options(${target} PRIVATE
            "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
        add_dependencies(${target} ${lib})
    endforeach()
endfunction()

# zl_include_root(<target> <folder>): the target's headers are included as "<folder>/Name.h"
# from an include root that holds that folder alone (a link to it in the build tree), so a target
# sees the headers of the targets it links and nothing else: an include of a layer above, or of
# one not linked, fails to compile.
function(zl_include_root target folder)
    string(REPLACE "/" "_" rootName "${folder}")
    set(root ${PROJECT_BINARY_DIR}/include/${rootName})
    if(NOT IS_SYMLINK ${root}/${folder})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
