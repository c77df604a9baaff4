# `cmake --install` lays the game out as a desktop program: the programs in bin/, the editor's level
# checker in libexec/orbvortex/, the packaged resources in share/orbvortex/resources (found beside
# the program at run time), a desktop entry, icons, AppStream metadata and man pages. `cpack -G DEB`
# packs the same tree.
include(GNUInstallDirs)

set(OV_APP_ID com.tinplayworks.orbvortex)

foreach(program orbvortex orbvortex-editor)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The editor's proof runs; no program a player starts by name.
if(TARGET levelcheck)
  install(TARGETS levelcheck RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/orbvortex)
endif()

install(DIRECTORY ${ORBVORTEX_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbvortex/resources)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${OV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${ORBVORTEX_RESOURCE_DIR}/AppIcon/Icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${OV_APP_ID}.png)
endforeach()

set(ov_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${OV_APP_ID}.metainfo.xml ${ov_generated}/${OV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ov_generated}/${OV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants man pages and the changelog compressed, and a copyright file with every package.
find_program(OV_GZIP gzip)
function(ov_install_text source destination)
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${ov_generated}/${name} @ONLY)
  if(OV_GZIP)
    add_custom_command(OUTPUT ${ov_generated}/${name}.gz
                       COMMAND ${OV_GZIP} -9 -n -c ${ov_generated}/${name} > ${ov_generated}/${name}.gz
                       DEPENDS ${ov_generated}/${name}
                       VERBATIM)
    set(ov_compressed ${ov_compressed} ${ov_generated}/${name}.gz PARENT_SCOPE)
    install(FILES ${ov_generated}/${name}.gz DESTINATION ${destination})
  else()
    install(FILES ${ov_generated}/${name} DESTINATION ${destination})
  endif()
endfunction()
foreach(page orbvortex orbvortex-editor)
  ov_install_text(${CMAKE_SOURCE_DIR}/packaging/${page}.6 ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
set(ov_docs ${CMAKE_INSTALL_DATADIR}/doc/orbvortex)
ov_install_text(${CMAKE_SOURCE_DIR}/packaging/changelog ${ov_docs})
add_custom_target(compressed-texts ALL DEPENDS ${ov_compressed})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${ov_docs})

# Debian package.
set(CPACK_PACKAGE_NAME orbvortex)
set(CPACK_PACKAGE_VENDOR "Tinplay Works")
set(CPACK_PACKAGE_CONTACT "Tinplay Works <support@tinplayworks.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of coloured balls around a turning cluster")
set(CPACK_PACKAGE_DESCRIPTION "Fire coloured balls at a cluster packed around a centre piece that
holds a trapped fish. The cluster turns when hit, groups of three burst and
cut-off balls fall; reach the centre to free the fish. Includes the level map
editor.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The fonts are read from their system paths at run time, so the linker cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
include(CPack)
