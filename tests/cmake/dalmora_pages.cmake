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
