# Authored content copied into the packaged resource root at build time.
file(GLOB ov_map_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Assets/Resources/Map/*.bytes)
set(ov_map_outputs)
foreach(src ${ov_map_sources})
  get_filename_component(fname ${src} NAME)
  set(dst ${ORBVORTEX_RESOURCE_DIR}/Map/${fname})
  add_custom_command(OUTPUT ${dst}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBVORTEX_RESOURCE_DIR}/Map
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
                     DEPENDS ${src}
                     COMMENT "Map ${fname}"
                     VERBATIM)
  list(APPEND ov_map_outputs ${dst})
endforeach()
add_custom_target(maps ALL DEPENDS ${ov_map_outputs})
