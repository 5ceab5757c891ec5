# The include check against small trees of one file each: what it must refuse and what it must let
# pass. cmake -DCHECK=<cmake/include_boundaries.cmake> -DWORK=<scratch folder> -P include_boundaries_test.cmake
cmake_minimum_required(VERSION 3.25)

# file | include line | expected result (fails or passes)
set(cases
    "core/names.cpp | #include <QString> | fails"
    "core/names.cpp | #include <windows.h> | fails"
    "core/names.cpp | #include \"forms/work_window_run.h\" | fails"
    "core/set/set_check.cpp | #include \"qt/help_system.h\" | fails"
    "core/files/posix_file_system.cpp | #include <windows.h> | fails"
    "core/files/win32_text.cpp | #include <windows.h> | passes"
    "core/files/win32_text.cpp | #include \"core/failures.h\" | passes"
    "forms/progress_watch.cpp | #include <QtWidgets/QWidget> | fails"
    "forms/progress_watch.cpp | #include   <commctrl.h> | fails"
    "forms/progress_watch.cpp | #include \"win32/dpi.h\" | fails"
    "forms/progress_watch.cpp | #include \"core/names.h\" | passes"
    "qt/split_window.cpp | #include \"win32/form_window.h\" | fails"
    "qt/split_window.cpp | #include <windows.h> | fails"
    "qt/split_window.cpp | #include \"ui_split_window.h\" | passes"
    "qt/split_window.cpp | #include \"forms/split_window_logic.h\" | passes"
    "win32/split_window.cpp | #include \"qt/outer_size.h\" | fails"
    "win32/split_window.cpp | #include <QWidget> | fails"
    "win32/split_window.cpp | #include \"resources/resource_ids.h\" | passes"
    "cli/main.cpp | #include \"forms/work_window_run.h\" | fails"
    "cli/main.cpp | #include <QCoreApplication> | fails"
    "tests/forms/a_test.cpp | #include \"qt/split_window.h\" | fails"
    "tests/qt/a_test.cpp | #include \"tests/win32/window_driver.h\" | fails"
    "tests/qt/a_test.cpp | #include \"tests/core/temp_dir.h\" | passes"
)

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
    string(REPLACE " | " ";" case "${case}")
    list(GET case 0 file)
    list(GET case 1 line)
    list(GET case 2 expected)
    math(EXPR number "${number} + 1")
    set(tree "${WORK}/include_boundaries_${number}")
    file(REMOVE_RECURSE "${tree}")
    file(WRITE "${tree}/${file}" "${line}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK} RESULT_VARIABLE result
                    OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        set(got passes)
    else()
        set(got fails)
    endif()
    if(NOT got STREQUAL expected)
        list(APPEND failures "${file} with '${line}': the check ${got}, expected it ${expected}")
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
