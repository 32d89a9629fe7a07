# Fails when a file includes a folder that its library may not use.
#
#   cmake -DROOT=<source tree> -DGRAPH=<layering file> -P tools/layering.cmake
#
# GRAPH is written at configure time from the libraries' DEPENDS (cmake/SilklineLibrary.cmake):
# one line "<folder>: <folders it may include>" per library. Every #include "..." of every file
# under a listed folder is checked; relative includes are resolved first, so "../store/X.h"
# counts as what it reaches. platform/core is the ground floor and may include nothing else.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT GRAPH)
    message(FATAL_ERROR "usage: cmake -DROOT=<dir> -DGRAPH=<file> -P layering.cmake")
endif()

file(STRINGS ${GRAPH} graph_lines)
set(folders "")
foreach(line IN LISTS graph_lines)
    if(NOT line MATCHES "^([^:]+):(.*)$")
        continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    string(REPLACE " " ";" allowed "${allowed}")
    list(APPEND folders ${folder})
    set(allowed_${folder} ${allowed})
endforeach()

set(problems "")
if(allowed_platform/core)
    string(REPLACE ";" " " deps "${allowed_platform/core}")
    list(APPEND problems "platform/core may use no other module, but its library depends on \
${deps}")
endif()

# The listed folder that holds a path, the longest match first ("" when none does).
function(owner_of path out)
    set(best "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if(length GREATER best_length AND (path MATCHES "^${folder}/" OR path STREQUAL folder))
            set(best ${folder})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        get_filename_component(dir ${file} DIRECTORY)
        file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target
                                 "${include}")
            # A quoted include is looked up beside the file first.
            if(EXISTS ${ROOT}/${dir}/${target} AND NOT IS_DIRECTORY ${ROOT}/${dir}/${target})
                get_filename_component(resolved ${ROOT}/${dir}/${target} ABSOLUTE)
                file(RELATIVE_PATH target ${ROOT} ${resolved})
            endif()
            owner_of("${target}" used)
            if(used STREQUAL folder)
                continue()
            endif()
            if(used STREQUAL "")
                if(target MATCHES "^(tests|bench|tools|platform|game|scenes|app)/")
                    list(APPEND problems
                         "${file}: includes \"${target}\", which no file of ${folder} may use")
                endif()
                continue()
            endif()
            if(NOT used IN_LIST allowed_${folder})
                string(REPLACE ";" " " may "${allowed_${folder}}")
                list(APPEND problems "${file}: includes \"${target}\" of ${used}, which \
${folder} may not use (it may use: ${may})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "Includes against the library graph:\n  ${text}")
endif()
list(LENGTH folders count)
message(STATUS "Layering: ${count} libraries, every include allowed")
