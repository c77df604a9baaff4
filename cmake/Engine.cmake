# `engine` gathers every engine module that this tree has.
add_library(engine INTERFACE)
foreach(module core crypto platform render physics audio input tween anim particles ui)
  if(TARGET engine_${module})
    target_link_libraries(engine INTERFACE engine_${module})
  endif()
endforeach()
