# What an installed Tessel carries besides the programs (man pages, bash completion, AppStream
# metadata, example data, user units, the Debian copyright and changelog), and the Debian package
# made of it with CPack (`make package`).
include(GNUInstallDirs)

set(TESSEL_PACKAGE_MAINTAINER "The Tessel developers <tessel@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(_share ${PROJECT_SOURCE_DIR}/share)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging/deb)
set(_made ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Debian wants man pages and changelogs compressed, reproducibly (no name or time in the gzip header).
find_program(TESSEL_GZIP gzip REQUIRED)
function(tessel_gzipped source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TESSEL_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

configure_file(${_packaging}/changelog.in ${_made}/changelog @ONLY)
tessel_gzipped(${_share}/man/tessel.1 ${_made}/tessel.1.gz)
tessel_gzipped(${_share}/man/tessel-gui.1 ${_made}/tessel-gui.1.gz)
tessel_gzipped(${_made}/changelog ${_made}/changelog.gz)
add_custom_target(tessel_packaged_docs ALL
  DEPENDS ${_made}/tessel.1.gz ${_made}/tessel-gui.1.gz ${_made}/changelog.gz)

install(FILES ${_made}/tessel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tessel-gui)
  install(FILES ${_made}/tessel-gui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_share}/metainfo/io.github.tessel.Tessel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${_share}/bash-completion/tessel DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${_packaging}/copyright ${_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessel)

# The land of the Tracks map (Natural Earth, public domain; credited in doc/tessel/copyright). The
# desktop program's build installs it too; the same file twice is one file in the package.
set(_land_map ${_share}/map/ne_110m_land.geojson)
if(TARGET tessel-gui AND EXISTS ${_land_map})
  install(FILES ${_land_map} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/map)
endif()

# The user's service manager finds the templates without a copy: `systemctl --user enable --now
# tessel-watch@station`. The system's manager takes copies from <datadir>/tessel/systemd.
install(FILES ${_share}/systemd/tessel-watch@.service ${_share}/systemd/tessel-listen@.service
  DESTINATION lib/systemd/user)

# The example data, with settings that declare its PTTs where they are installed; the report
# folder is left to the user (`--report-dir`, or Report Properties).
set(EXAMPLES ${CMAKE_INSTALL_FULL_DATADIR}/tessel/examples)
set(REPORTS "")
configure_file(${PROJECT_SOURCE_DIR}/examples/Tessel.ini.in ${_made}/examples/Tessel.ini @ONLY)
unset(EXAMPLES)
unset(REPORTS)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/input ${PROJECT_SOURCE_DIR}/examples/ptt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/examples)
install(FILES ${_made}/examples/Tessel.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/tessel/examples)

# The man-page and completion tests ask the desktop program for its options too.
if(TARGET tessel_install_tests AND TARGET tessel-gui)
  target_compile_definitions(tessel_install_tests PRIVATE TESSEL_GUI_PATH="$<TARGET_FILE:tessel-gui>")
  add_dependencies(tessel_install_tests tessel-gui)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tessel developers")
set(CPACK_PACKAGE_CONTACT ${TESSEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Argos and KORU transmissions of GPS PTTs into fix reports")
# The extended description, after the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A GPS tracking transmitter (PTT) packs up to six GPS fixes into one short
Argos message. Tessel recognises the input format (Argos DS listings, the
Argos web service's XML, LUT files, KORU B and KORU-400 receiver files, or
the receivers' live serial output), deciphers and decodes the fixes of every
declared PTT, rebuilds their dates and times, and appends them to one CSV or
TSV report file per PTT.

The package holds the command line tessel (convert, listen to a receiver,
watch delivery folders, export to Movebank CSV, GeoJSON, GPX, KML and
GeoPackage) and the Qt desktop program tessel-gui with a map of the tracks.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
