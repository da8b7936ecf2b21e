# dalmora_kur_tests: the setup wizard, the indicator search and the two indicator
# dialogs of the administration program, through their presenters with fake
# windows (no display); the search also against simulated indicators on
# pseudo-terminals.
if(TARGET dalmora_core)
  file(GLOB DALMORA_KUR_TESTS CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/indikator*_test.cpp)
  add_executable(dalmora_kur_tests ${DALMORA_KUR_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_kur_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dalmora)
  target_link_libraries(dalmora_kur_tests PRIVATE dalmora_core test_support indicator_sim)
  add_dependencies(dalmora_kur_tests catalogue)
  gtest_discover_tests(dalmora_kur_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endif()
