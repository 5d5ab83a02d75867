# Small helpers that keep the per-area CMakeLists files short and alike.

# vorbel_library(<name> SOURCES ... LIBS ... [PRIVATE_LIBS ...])
# One static library per area of src/. LIBS and PRIVATE_LIBS together are the
# list of what the area may include: LIBS what its headers need as well,
# PRIVATE_LIBS what only its sources use.
function(vorbel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# vorbel_test(<name> SOURCES ... LIBS ... [GUI] [WEBENGINE])
# A GoogleTest executable run through CTest. GUI tests get a QApplication on the
# offscreen platform; the others a QCoreApplication. WEBENGINE tests are GUI
# tests that run web pages: the engine's own code trips the sanitizer's
# new/delete size check, which is turned off for them.
function(vorbel_test name)
  cmake_parse_arguments(ARG "GUI;WEBENGINE;SERIAL" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WEBENGINE)
    set(ARG_GUI ON)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main vorbel_test_main_gui)
  else()
    set(main vorbel_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} vorbel_test_support GTest::gtest GTest::gmock)
  # The leak check at exit walks the dynamic TLS blocks the sanitizer saw
  # handed out; since libcurl and the libraries it loads came in, that walk
  # now and then meets a stale block and the checker itself crashes. Without
  # the tracking, leaks are still found on the heap and in static TLS.
  set(asan ":intercept_tls_get_addr=0")
  if(ARG_WEBENGINE)
    string(APPEND asan ":new_delete_type_mismatch=0")
  endif()
  # Each case carries its executable's name as a label: `ctest -L ftp_tests`
  # runs one suite. The discovered cases take the properties as one flat
  # list, so every value is a single item (a list would swallow the property
  # after it); the test main sets VORBEL_TEST itself.
  set(properties LABELS ${name}
                 ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append:${asan}"
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
