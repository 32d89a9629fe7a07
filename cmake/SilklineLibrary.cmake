# One static library per folder, with an include root of its own.
#
#   silkline_library(<target> <folder>
#       [FLAT]                               only the files directly in <folder>: its subfolders
#                                            are libraries of their own
#       [DEPENDS <silkline targets>...]      other libraries of the project that it may include
#       [PUBLIC_LIBS <targets>...]           outside libraries that its headers include
#       [PRIVATE_LIBS <targets>...])         outside libraries that only its sources use
#
# The include root holds one link, <folder> -> the source folder, so a file can include
# "<folder>/Name.h" only when its target links this library (directly or through DEPENDS). An
# include that the graph does not allow fails to compile instead of quietly working. A FLAT
# library's root holds a link per header instead, so that its subfolders stay out of reach. The
# strict warnings are private: code outside the project that links the library compiles with
# its own.
#
# Every call also records the folder and its DEPENDS for the layering check (tools/layering).

set(SILKLINE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY SILKLINE_LIBRARIES "")

function(silkline_include_root target folder)
    set(root ${SILKLINE_INCLUDE_ROOTS}/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(${target}_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# The root of a FLAT library: a real folder with a link per header of <folder> itself. Links
# only are ever removed here (a link of a former configuration included), never what they
# point at.
function(silkline_flat_include_root target folder)
    set(root ${SILKLINE_INCLUDE_ROOTS}/${target})
    set(dir ${root}/${folder})
    if(IS_SYMLINK ${dir})
        file(REMOVE ${dir})
    endif()
    file(MAKE_DIRECTORY ${dir})
    file(GLOB old_links LIST_DIRECTORIES false ${dir}/*)
    foreach(link IN LISTS old_links)
        if(IS_SYMLINK ${link})
            file(REMOVE ${link})
        endif()
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${dir}/${name} SYMBOLIC)
    endforeach()
    set(${target}_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

function(silkline_library target folder)
    cmake_parse_arguments(ARG "FLAT" "" "DEPENDS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    if(ARG_FLAT)
        file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        silkline_flat_include_root(${target} ${folder})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        silkline_include_root(${target} ${folder})
    endif()
    set(root ${${target}_INCLUDE_ROOT})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS}
                                        PRIVATE silkline_warnings ${ARG_PRIVATE_LIBS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS})
    endif()
    string(REPLACE ";" " " deps "${ARG_DEPENDS}")
    set_property(GLOBAL APPEND PROPERTY SILKLINE_LIBRARIES "${target}|${folder}|${deps}")
endfunction()

# A library that only gathers others (the platform as a whole), recorded for the closure.
function(silkline_aggregate target)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARGN})
    string(REPLACE ";" " " deps "${ARGN}")
    set_property(GLOBAL APPEND PROPERTY SILKLINE_LIBRARIES "${target}||${deps}")
endfunction()

# Writes the recorded graph as "<folder>: <folders it may include>" lines, the closure of DEPENDS.
function(silkline_write_layering file)
    get_property(entries GLOBAL PROPERTY SILKLINE_LIBRARIES)
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 target)
        list(GET parts 1 folder)
        list(GET parts 2 deps)
        string(REPLACE " " ";" deps "${deps}")
        set(known_${target} TRUE)
        set(folder_of_${target} "${folder}")
        set(deps_of_${target} ${deps})
        if(folder)
            list(APPEND targets ${target})
        endif()
    endforeach()
    set(lines "")
    foreach(target IN LISTS targets)
        set(seen "")
        set(queue ${deps_of_${target}})
        while(queue)
            list(POP_FRONT queue next)
            if(next IN_LIST seen OR NOT known_${next})
                continue()
            endif()
            list(APPEND seen ${next})
            list(APPEND queue ${deps_of_${next}})
        endwhile()
        set(allowed "")
        foreach(dep IN LISTS seen)
            if(folder_of_${dep})
                list(APPEND allowed ${folder_of_${dep}})
            endif()
        endforeach()
        list(SORT allowed)
        string(REPLACE ";" " " allowed "${allowed}")
        string(APPEND lines "${folder_of_${target}}: ${allowed}\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()
