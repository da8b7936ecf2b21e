# dalmora_pages_tests: the administration program's Printer, Indicator, Indicator
# Search, ticket-format and Information Import/Export pages, the import dialogs
# and the exports, through the presenters with fake views (no display); trial
# tickets on a pseudo-terminal and through a capturing spooler.
if(TARGET dalmora_core)
  file(GLOB DALMORA_PAGES_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/sayfalar/*_test.cpp)
  add_executable(dalmora_pages_tests ${DALMORA_PAGES_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_pages_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(dalmora_pages_tests PRIVATE dalmora_core test_support e2e_harness)
  add_dependencies(dalmora_pages_tests catalogue dist_files)
  gtest_discover_tests(dalmora_pages_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endif()

# dalmora_pages_e2e_tests: the real Dalmora under Xvfb, pages 7 to 13, the import
# dialogs and a trial ticket on a pseudo-terminal, driven with keys.
if(TARGET Dalmora)
  file(GLOB DALMORA_PAGES_E2E CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/sayfalar/e2e/*_test.cpp)
  add_executable(dalmora_pages_e2e_tests ${DALMORA_PAGES_E2E} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_pages_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(dalmora_pages_e2e_tests PRIVATE e2e_harness test_support)
  add_dependencies(dalmora_pages_e2e_tests Dalmora catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME dalmora_pages_e2e_tests COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
      $<TARGET_FILE:dalmora_pages_e2e_tests>)
  else()
    add_test(NAME dalmora_pages_e2e_tests COMMAND dalmora_pages_e2e_tests)
  endif()
  set_tests_properties(dalmora_pages_e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# dalmora_pages_screenshots (not built by default): pages 7 to 13 and the three
# import dialogs as PNG files.
#   cmake --build <build> --target dalmora_pages_screenshots
#   xvfb-run -a -s "-screen 0 1280x1024x24" <build>/tests/dalmora_pages_screenshots <output folder> [en|tr]
if(TARGET dalmora_ui)
  add_executable(dalmora_pages_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/sayfalar/screenshots.cpp)
  target_include_directories(dalmora_pages_screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_pages_screenshots PRIVATE dalmora_ui test_support)
  add_dependencies(dalmora_pages_screenshots catalogue dist_files)
endif()

# bench_aktarma (bench/) needs the administration program's core and the fakes.
function(dalmora_pages_link_bench)
  if(TARGET bench_aktarma AND TARGET dalmora_core)
    target_include_directories(bench_aktarma PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/model)
    target_link_libraries(bench_aktarma PRIVATE dalmora_core test_support)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dalmora_pages_link_bench)
