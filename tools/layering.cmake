# Fails when a file includes a folder that its library may not use, or when two libraries may use
# each other.
#
#   cmake -DROOT=<source tree> -DGRAPH=<layering file> -P tools/layering.cmake
#
# GRAPH is written at configure time from the libraries' DEPENDS (cmake/SilklineLibrary.cmake):
# one line "<folder>: <folders it may include>" per library, test folders included. A file
# belongs to the listed folder that holds it most closely (scenes/hub/X.h to scenes/hub, not to
# scenes). Every #include "..." of every file under a listed folder is checked; relative
# includes are resolved first, so "../store/X.h" counts as what it reaches. platform/core is the
# ground floor and may include nothing else, and no two libraries may reach each other: a cycle
# between two features fails even where every include is allowed.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT GRAPH)
    message(FATAL_ERROR "usage: cmake -DROOT=<dir> -DGRAPH=<file> -P layering.cmake")
endif()

get_filename_component(ROOT ${ROOT} ABSOLUTE)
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

# The includes between folders, kept as examples for the cycles found below.
set(edges "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        owner_of("${file}" file_owner)
        # The layering test's own fixtures are small trees of wrong includes, on purpose.
        if(NOT file_owner STREQUAL folder OR file MATCHES "/fixtures/")
            continue()
        endif()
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
            # A module's detail/ folder is its own private part (the Bullet or SQLite side of
            # physics and the store): only the module itself and its own tests may include it.
            if(target MATCHES "/detail/" AND NOT folder STREQUAL "tests/${used}")
                list(APPEND problems "${file}: includes \"${target}\", a private part of \
${used}")
            endif()
            string(MAKE_C_IDENTIFIER "${folder}>${used}" edge)
            if(NOT DEFINED example_${edge})
                set(example_${edge} "${file} includes \"${target}\"")
            endif()
            if(NOT used IN_LIST allowed_${folder})
                string(REPLACE ";" " " may "${allowed_${folder}}")
                list(APPEND problems "${file}: includes \"${target}\" of ${used}, which \
${folder} may not use (it may use: ${may})")
            endif()
        endforeach()
    endforeach()
endforeach()

# Two libraries that may use each other are one tangle: whichever way a change goes, both are
# built and tested again, and neither can be understood alone.
foreach(folder IN LISTS folders)
    foreach(used IN LISTS allowed_${folder})
        if(NOT DEFINED allowed_${used})
            continue()
        endif()
        if(used STREQUAL folder)
            list(APPEND problems "${folder} may use itself through the libraries it depends on")
            continue()
        endif()
        if(NOT folder IN_LIST allowed_${used} OR NOT folder STRLESS used)
            continue()
        endif()
        set(text "a cycle: ${folder} and ${used} may each use the other")
        foreach(pair "${folder}>${used}" "${used}>${folder}")
            string(MAKE_C_IDENTIFIER "${pair}" edge)
            if(DEFINED example_${edge})
                string(APPEND text "\n    ${example_${edge}}")
            endif()
        endforeach()
        list(APPEND problems "${text}")
    endforeach()
endforeach()

if(problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "Includes against the library graph:\n  ${text}")
endif()
list(LENGTH folders count)
message(STATUS "Layering: ${count} libraries, every include allowed, no cycle")
