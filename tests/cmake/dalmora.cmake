# dalmora_tests: the administration program's presenters with fake views on
# temporary installations (no display). The setup wizard's tests have their own.
if(TARGET dalmora_core)
  file(GLOB DALMORA_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/*_test.cpp)
  list(FILTER DALMORA_TESTS EXCLUDE REGEX "/kur_[^/]*$")
  list(FILTER DALMORA_TESTS EXCLUDE REGEX "_gui_test\\.cpp$")
  add_executable(dalmora_tests ${DALMORA_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_tests PRIVATE dalmora_core test_support)
  add_dependencies(dalmora_tests catalogue dist_files)
  gtest_discover_tests(dalmora_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endif()
