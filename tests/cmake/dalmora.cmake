# dalmora_tests: the administration program's presenters with fake views on
# temporary installations (no display). The setup wizard's tests have their own.
# dalmora_e2e_tests: the real program under Xvfb, driven with keys.
if(TARGET dalmora_core)
  file(GLOB DALMORA_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/*_test.cpp)
  list(FILTER DALMORA_TESTS EXCLUDE REGEX "/kur_[^/]*$")
  list(FILTER DALMORA_TESTS EXCLUDE REGEX "_(gui|e2e)_test\\.cpp$")
  add_executable(dalmora_tests ${DALMORA_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_tests PRIVATE dalmora_core test_support)
  add_dependencies(dalmora_tests catalogue dist_files)
  gtest_discover_tests(dalmora_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endif()

# The harness's fragment comes later in the folder: decided once all are read.
function(dalmora_e2e_tests)
if(TARGET Dalmora AND TARGET e2e_harness)
  file(GLOB DALMORA_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/*_e2e_test.cpp)
  add_executable(dalmora_e2e_tests ${DALMORA_E2E_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_e2e_tests PRIVATE e2e_harness test_support)
  add_dependencies(dalmora_e2e_tests Dalmora catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME dalmora_e2e_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:dalmora_e2e_tests>)
  else()
    add_test(NAME dalmora_e2e_tests COMMAND dalmora_e2e_tests)
  endif()
  set(DALMORA_E2E_ENV "ASAN_OPTIONS=detect_leaks=0")
  if(ZOZERE_SANITIZE OR ZOZERE_TSAN)
    list(APPEND DALMORA_E2E_ENV "E2E_TIME_SCALE=3")
  endif()
  set_tests_properties(dalmora_e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "${DALMORA_E2E_ENV}")
endif()
endfunction()
cmake_language(DEFER CALL dalmora_e2e_tests)

# bench/ is added after tests/: the administration benchmark gets the program's
# library and the test fakes once both exist.
function(dalmora_link_bench)
  if(TARGET bench_dalmora AND TARGET dalmora_core)
    target_include_directories(bench_dalmora PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_dalmora PRIVATE dalmora_core test_support)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dalmora_link_bench)

# dalmora_screenshots OUTPUT_FOLDER (under xvfb-run): the login, pages 0 to 6 and
# the dialogs of the operator, code, weighing-edit and variable commands.
if(TARGET dalmora_ui)
  add_executable(dalmora_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/screenshots.cpp)
  target_include_directories(dalmora_screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_screenshots PRIVATE dalmora_ui test_support)
  add_dependencies(dalmora_screenshots catalogue dist_files)
endif()
