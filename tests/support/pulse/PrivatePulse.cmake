# Private sound servers for tests (see private-pulse.sh).
#
# sonabar_private_pulse_fixture(<fixture>) adds the CTest fixture <fixture>: one server that
# starts before the first test requiring it and stops after the last. It sets <fixture>_ENV
# in the caller to the environment those tests need, to be given as their ENVIRONMENT, and
# <fixture>_DIR to the server's folder:
#   PULSE_SERVER, PULSE_COOKIE, PULSE_CLIENTCONFIG  point sound clients at the server
#   SONABAR_PULSE_DIR                               the server's folder
#   SONABAR_PRIVATE_PULSE                           the script, e.g. "$S tone $D -6"
# Tests that change the tone or kill the server should also share a RESOURCE_LOCK.
#
# The library sonabar_private_pulse gives a test its own server instead (private_pulse.h).

set(SONABAR_PRIVATE_PULSE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/private-pulse.sh)

function(sonabar_private_pulse_fixture fixture)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/private-pulse.sh)
  # A short folder of its own per build tree: socket paths are limited to 108 bytes, and two
  # build trees may run their tests at once.
  string(MD5 tree_hash "${CMAKE_CURRENT_BINARY_DIR}/${fixture}")
  string(SUBSTRING "${tree_hash}" 0 12 tree_hash)
  set(dir "/tmp/sonabar-pulse-${tree_hash}")
  add_test(NAME ${fixture}_start COMMAND ${script} restart ${dir})
  add_test(NAME ${fixture}_stop COMMAND ${script} stop ${dir})
  # A leftover server of an interrupted run is stopped before a new one starts.
  set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 30)
  set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT 30)
  set(${fixture}_ENV
      "PULSE_SERVER=unix:${dir}/native"
      "PULSE_COOKIE=${dir}/cookie"
      "PULSE_CLIENTCONFIG=${dir}/client.conf"
      "SONABAR_PULSE_DIR=${dir}"
      "SONABAR_PRIVATE_PULSE=${script}"
      PARENT_SCOPE)
  set(${fixture}_DIR ${dir} PARENT_SCOPE)
endfunction()

if(NOT TARGET sonabar_private_pulse AND NOT WIN32)
  add_library(sonabar_private_pulse STATIC ${CMAKE_CURRENT_LIST_DIR}/private_pulse.cpp)
  target_include_directories(sonabar_private_pulse PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(sonabar_private_pulse
    PRIVATE SONABAR_PRIVATE_PULSE_SCRIPT="${SONABAR_PRIVATE_PULSE_SCRIPT}")
  target_link_libraries(sonabar_private_pulse PRIVATE sonabar_warnings)
endif()
