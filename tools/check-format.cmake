# Fails when any C++ file of the project differs from what clang-format would make of it.
file(GLOB_RECURSE FILES
    ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp
    ${ROOT}/scenes/*.h ${ROOT}/scenes/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp
    ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
    ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(BAD "")
foreach(F ${FILES})
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${F}
                    RESULT_VARIABLE RC OUTPUT_QUIET ERROR_QUIET)
    if(NOT RC EQUAL 0)
        list(APPEND BAD ${F})
    endif()
endforeach()
if(BAD)
    string(REPLACE ";" "\n  " BAD_LINES "${BAD}")
    message(FATAL_ERROR "Not formatted with clang-format:\n  ${BAD_LINES}")
endif()
