# sd_module(<target> SOURCES ... DEPS ...): one static library per source folder.
function(sd_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY SD_MODULES ${name})
endfunction()

# sd_test(<target> LABEL <area> SOURCES ... DEPS ...): a GoogleTest executable whose
# tests are registered one by one in CTest under the area's label.
function(sd_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;DEPS" ${ARGN})
  # The browser build runs its suites under node, which has no GL.
  if(EMSCRIPTEN AND name MATCHES "_gl$")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(EMSCRIPTEN)
    target_link_options(${name} PRIVATE ${SD_WEB_NODE_LINK})
  endif()
  target_link_libraries(${name} PRIVATE ${T_DEPS} sd_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set(env "")
  # Tests that draw through GL open SDL, which loads D-Bus and the GL driver:
  # both keep allocations to the end, and the driver is unloaded before the
  # leak check could even name it. Every other test still checks for leaks.
  if((CMAKE_BUILD_TYPE STREQUAL "Asan" OR SD_FUZZ) AND name MATCHES "_gl$")   # the fuzz build has ASan too
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} ${env} DISCOVERY_TIMEOUT 60)
endfunction()
