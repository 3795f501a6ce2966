# The program's built-in files, compiled into the library as one Qt resource
# under ":/resources": the two logos, the manual, the licence and the notices
# of the libraries the program uses.
set(_res ${CMAKE_SOURCE_DIR}/resources)
set_source_files_properties(${CMAKE_SOURCE_DIR}/LICENSE PROPERTIES QT_RESOURCE_ALIAS LICENSE.txt)
qt_add_resources(basinscope basinscope_resources
  PREFIX "/resources"
  BASE ${_res}
  FILES
    ${_res}/Basinscope_Color_Transparent_Small.png
    ${_res}/HarwickeMfgLogo.jpg
    ${_res}/basinscope-reporter.png
    ${_res}/manual.txt
    ${_res}/third_party_notices.txt
    ${CMAKE_SOURCE_DIR}/LICENSE)

# Installation as a desktop program: cmake --install BUILD [--prefix DIR].
# The program target is made after this file is read, hence the generator
# expression instead of install(TARGETS).
include(GNUInstallDirs)
install(PROGRAMS $<TARGET_FILE:basinscope-reporter> DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_res}/basinscope-reporter.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_res}/basinscope-reporter.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${_res}/third_party_notices.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/basinscope-reporter)
