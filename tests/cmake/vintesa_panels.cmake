# vintesa_panels_tests: the operator program's weighing panels, ticket printing
# and missed-weighing control over fake views, a fake indicator and a real
# temporary database; links vintesa_core only, so it needs no display.
if(TARGET vintesa_core)
  file(GLOB VINTESA_PANEL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/panels/*_test.cpp)
  add_executable(vintesa_panels_tests ${VINTESA_PANEL_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(vintesa_panels_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(vintesa_panels_tests PRIVATE vintesa_core test_support)
  add_dependencies(vintesa_panels_tests catalogue dist_files)
  gtest_discover_tests(vintesa_panels_tests DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS "tsan")
endif()
