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
# A worker holds up to half a gigabyte (in a sanitizer build): run no more workers than the free memory
# carries, so that the test never starves the machine it shares with the rest of the suite.
cmake_host_system_information(RESULT free_mb QUERY AVAILABLE_PHYSICAL_MEMORY)
math(EXPR by_memory "${free_mb} / 1024")
if(by_memory LESS 1)
  set(by_memory 1)
endif()
if(by_memory LESS cores)
  set(cores ${by_memory})
endif()
# Four jobs at most: the rest of the suite runs beside it.
if(cores GREATER 4)
  set(cores 4)
endif()
message(STATUS "levelcheck: levels 1-${count}, ${cores} jobs")
execute_process(
  COMMAND ${LEVELCHECK} --levels 1-${count} --seeds 1 --retries 9 --jobs ${cores} --json ${OUT}/levelcheck.json
          --chart ${OUT}/levelcheck.png
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "levelcheck failed (${rc}): a level was never won or could not be played")
endif()
