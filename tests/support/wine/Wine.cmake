# Windows programs of the build run under Wine through wine-run (the cross build's emulator),
# all in one private prefix of the build tree. The prefix boots at its first use, which may be
# CTest's reading of the test lists; the fixture "wine" ends its server and every process in
# it after the last test that requires it.
set(SONABAR_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run)
set(SONABAR_WINE_DIR ${CMAKE_BINARY_DIR}/wine)

# The emulator the toolchain names: wine-run with this build's prefix.
file(CONFIGURE OUTPUT ${SONABAR_WINE_DIR}/run CONTENT
  "#!/bin/sh\nexec '${SONABAR_WINE_RUN}' '${SONABAR_WINE_DIR}' \"$@\"\n")
file(CHMOD ${SONABAR_WINE_DIR}/run
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

add_test(NAME wine_prefix_stop COMMAND ${SONABAR_WINE_RUN} ${SONABAR_WINE_DIR} --stop)
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 30)
