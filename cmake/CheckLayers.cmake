# cmake -DROOT=<source dir> -P CheckLayers.cmake
# Fails when a file of a layer's folder includes a folder of a higher layer (the layers are in
# LayerFolders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/LayerFolders.cmake)

set(rank 0)
set(folders "")
foreach(layer IN LISTS layers)
    string(REPLACE "|" ";" members "${layer}")
    foreach(folder IN LISTS members)
        set(rank_${folder} ${rank})
        list(APPEND folders ${folder})
    endforeach()
    math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
         "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.inc")
    foreach(file IN LISTS files)
        file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" target "${line}")
            if(DEFINED rank_${target} AND rank_${target} GREATER rank_${folder})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
                list(APPEND faults "${file} includes ${header} (${folder} is below ${target})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(LENGTH faults count)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${count} include(s) run up the layers:\n  ${text}")
endif()
