# The operator program: presenter tests (fake views, no display), tests of the
# real window under Xvfb, end-to-end runs of the program with the simulated
# indicator, and the demonstration installation maker used by scripts/run.
add_executable(zozere_demo ${CMAKE_CURRENT_SOURCE_DIR}/demo/make_demo.cpp)
target_link_libraries(zozere_demo PRIVATE model)
target_include_directories(zozere_demo PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(zozere_demo PRIVATE ZOZERE_STAGE_DIR="${ZOZERE_STAGE_DIR}")
add_dependencies(zozere_demo catalogue dist_files)

# vintesa_tests: the main presenter and the login over fake views and fake
# indicators, with a real temporary database; no display. Also run under
# ThreadSanitizer (label tsan).
if(TARGET vintesa_core)
  add_executable(vintesa_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_presenter_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(vintesa_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vintesa_tests PRIVATE vintesa_core test_support)
  add_dependencies(vintesa_tests catalogue dist_files)
  gtest_discover_tests(vintesa_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS "tsan")
endif()
