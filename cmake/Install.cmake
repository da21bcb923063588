# `cmake --install`: the programs, the desktop entry and icon (freedesktop), the shipped
# data files and the documents. The Snort stand-in is a tool for trying and testing the console,
# so it goes beside the console's private files, never onto PATH.
include(GNUInstallDirs)

# quorvane-cli goes beside the console: the console runs it for AutoBlock and "Plugin setup".
install(TARGETS quorvane quorvane-cli marshlightconfig RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET snortsim)
    install(TARGETS snortsim RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quorvane)
endif()

set(QV_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
install(FILES ${QV_DATA_DIR}/quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QV_DATA_DIR}/icons/quorvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${QV_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane
        PATTERN quorvane.desktop EXCLUDE PATTERN icons EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/docs/user-guide.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})
