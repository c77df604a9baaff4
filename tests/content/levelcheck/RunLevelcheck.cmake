# cmake -DLEVELCHECK=<program> -DMAPS=<resources/Map> -DOUT=<folder> -P RunLevelcheck.cmake
file(GLOB maps RELATIVE ${MAPS} ${MAPS}/*.bytes)
set(count 0)
foreach(map ${maps})
  if(map MATCHES "^[0-9]+\\.bytes$")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no level maps in ${MAPS}")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
message(STATUS "levelcheck: levels 1-${count}, ${cores} jobs")
execute_process(
  COMMAND ${LEVELCHECK} --levels 1-${count} --seeds 1 --retries 9 --jobs ${cores} --json ${OUT}/levelcheck.json
          --chart ${OUT}/levelcheck.png
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelcheck failed (${rc}): a level was never won or could not be played")
endif()
