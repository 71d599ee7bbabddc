# The Windows installer: `cpack -G NSIS` (or the windows workflow's package step) in the
# Windows build folder makes sonabar-<version>-win64.exe with Debian's makensis, from the
# template in cmake/windows/.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Sonabar")
set(CPACK_PACKAGE_VENDOR "Halvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Sonabar")
set(CPACK_PACKAGE_FILE_NAME "sonabar-${PROJECT_VERSION}-win64")
set(CPACK_NSIS_PACKAGE_NAME "Sonabar")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/data/icons/sonabar.ico")
set(CPACK_NSIS_MUI_UNIICON "${CPACK_NSIS_MUI_ICON}")
# CPack takes NSIS.template.in from the module path before its own.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)
include(CPack)
