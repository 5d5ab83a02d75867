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

# vorbel_test(<name> SOURCES ... LIBS ... [GUI])
# A GoogleTest executable run through CTest. GUI tests get a QApplication on the
# offscreen platform; the others a QCoreApplication.
function(vorbel_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main vorbel_test_main_gui)
  else()
    set(main vorbel_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} vorbel_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORBEL_TEST=1")
endfunction()
