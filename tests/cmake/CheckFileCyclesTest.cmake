# cmake -DCHECK=<CheckFileCycles.cmake> -DWORK=<scratch dir> -P CheckFileCyclesTest.cmake
# Runs the cycle check on small trees written here and compares what it says with what each tree holds.
cmake_minimum_required(VERSION 3.25)

# Each case: a name, the files as "path>include,include" (| between files), and the lines the check
# must print, | between them; no lines means the tree passes.
set(cases
    "two_folders_through_headers"
    "A/One.h>B/Two.h|B/Two.h>A/One.h"
    "A/One|B/Two|A/One.h includes B/Two.h|B/Two.h includes A/One.h"

    "a_file_and_its_header_are_one"
    "A/One.h|A/One.cpp>B/Two.h|B/Two.h|B/Two.cpp>A/One.h"
    "A/One|B/Two|A/One.cpp includes B/Two.h|B/Two.cpp includes A/One.h"

    "a_relative_include_through_a_third_folder"
    "A/One.h>../B/Two.h|B/Two.h>Three.h|B/Three.h>../C/Four.h|C/Four.h>A/One.h|C/Five.h>A/One.h"
    "A/One|B/Three|B/Two|C/Four|A/One.h includes B/Two.h|B/Three.h includes C/Four.h|C/Four.h includes A/One.h"

    "a_cycle_inside_one_folder_passes"
    "A/One.h>A/Two.h|A/Two.h>One.h|B/Three.h>A/One.h"
    ""

    "includes that only run one way pass"
    "A/One.h>B/Two.h|B/Two.h>B/Three.h|B/Three.h>Missing/Four.h|A/Five.cpp>A/One.h"
    "")

set(faults "")
list(LENGTH cases size)
math(EXPR last "${size} - 1")
foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET cases ${i} name)
    list(GET cases ${j} tree)
    list(GET cases ${k} expected)
    string(MAKE_C_IDENTIFIER "${name}" dir)
    set(root "${WORK}/${dir}")
    file(REMOVE_RECURSE "${root}")
    string(REPLACE "|" ";" entries "${tree}")
    foreach(entry IN LISTS entries)
        string(REPLACE ">" ";" parts "${entry}")
        list(POP_FRONT parts path)
        set(text "#pragma once\n")
        if(parts)
            string(REPLACE "," ";" includes "${parts}")
            foreach(header IN LISTS includes)
                string(APPEND text "#include \"${header}\"\n")
            endforeach()
        endif()
        file(WRITE "${root}/${path}" "${text}")
    endforeach()

    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} "-DFOLDERS=A;B;C" -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            list(APPEND faults "${name}: the check failed on a tree without a cycle across folders:\n${out}")
        endif()
        continue()
    endif()
    if(result EQUAL 0)
        list(APPEND faults "${name}: the check passed a cycle across folders")
        continue()
    endif()
    # The message wraps nothing it lists: each file and include line stands on a line of its own.
    string(REPLACE "\n" ";" printed "${out}")
    list(TRANSFORM printed STRIP)
    string(REPLACE "|" ";" wanted "${expected}")
    foreach(line IN LISTS wanted)
        if(NOT line IN_LIST printed)
            list(APPEND faults "${name}: the message lacks \"${line}\":\n${out}")
        endif()
    endforeach()
    if("C/Five" IN_LIST printed)
        list(APPEND faults "${name}: a file outside the cycle is listed:\n${out}")
    endif()
endforeach()

# Asked to, the check lists the cycles it allows inside one folder, and still passes.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/a_cycle_inside_one_folder_passes "-DFOLDERS=A;B;C"
                        -DLIST_SAME_FOLDER=ON -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE "\n" ";" printed "${out}")
list(TRANSFORM printed STRIP)
if(NOT result EQUAL 0)
    list(APPEND faults "listing: the check failed on a cycle inside one folder:\n${out}")
endif()
foreach(line "A/One" "A/Two" "A/One.h includes A/Two.h" "A/Two.h includes A/One.h")
    if(NOT line IN_LIST printed)
        list(APPEND faults "listing: the list lacks \"${line}\":\n${out}")
    endif()
endforeach()
if("B/Three" IN_LIST printed)
    list(APPEND faults "listing: a file outside the cycle is listed:\n${out}")
endif()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
