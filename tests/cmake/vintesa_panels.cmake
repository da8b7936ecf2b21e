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

# vintesa_panels_e2e: the road of two vehicles through the real Vintesa under
# Xvfb, with the simulated indicator and a pseudo-terminal ticket printer.
if(TARGET Vintesa AND TARGET e2e_harness AND TARGET indicator_sim)
  add_executable(vintesa_panels_e2e ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/panels/e2e/road_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(vintesa_panels_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(vintesa_panels_e2e PRIVATE e2e_harness indicator_sim test_support)
  add_dependencies(vintesa_panels_e2e Vintesa catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME vintesa_panels_e2e COMMAND ${XVFB_RUN} -a $<TARGET_FILE:vintesa_panels_e2e>)
  else()
    add_test(NAME vintesa_panels_e2e COMMAND vintesa_panels_e2e)
  endif()
  set_tests_properties(vintesa_panels_e2e PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The panels' benchmark uses the fakes of these tests; bench/ is added after tests/.
function(vintesa_panels_link_bench)
  if(TARGET bench_vintesa_panels)
    target_link_libraries(bench_vintesa_panels PRIVATE vintesa_core test_support)
    target_include_directories(bench_vintesa_panels PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/model)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vintesa_panels_link_bench)

# Renders each weighing panel to a PNG file (not built by default):
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/vintesa_panels_screenshots OUT [en]
if(TARGET vintesa_ui)
  add_executable(vintesa_panels_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/panels/screenshots.cpp)
  target_include_directories(vintesa_panels_screenshots PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(vintesa_panels_screenshots PRIVATE vintesa_ui test_support)
  add_dependencies(vintesa_panels_screenshots catalogue dist_files)
endif()

# vintesa_panels_gui_tests: the real panel views under Xvfb (GTK keeps caches to
# the end, so leak checking is off as for the shared user interface's suite).
if(TARGET vintesa_ui AND TARGET e2e_harness)
  add_executable(vintesa_panels_gui_tests ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/panels/gui/panel_view_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp)
  target_include_directories(vintesa_panels_gui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/model)
  target_link_libraries(vintesa_panels_gui_tests PRIVATE vintesa_ui e2e_harness test_support)
  # What a plate field shows is asked of the toolkit's own entry.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZOZERE_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  target_link_libraries(vintesa_panels_gui_tests PRIVATE PkgConfig::ZOZERE_GTK3)
  add_dependencies(vintesa_panels_gui_tests catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME vintesa_panels_gui_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:vintesa_panels_gui_tests>)
  else()
    add_test(NAME vintesa_panels_gui_tests COMMAND vintesa_panels_gui_tests)
  endif()
  set_tests_properties(vintesa_panels_gui_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# bench_vintesa_panels_ui: the F1 panel with its real views (under Xvfb), for a
# short and a very long plate list.
function(vintesa_panels_link_bench_ui)
  if(TARGET bench_vintesa_panels_ui AND TARGET vintesa_ui)
    target_include_directories(bench_vintesa_panels_ui PRIVATE ${CMAKE_SOURCE_DIR}/tests
      ${CMAKE_SOURCE_DIR}/tests/model)
    target_link_libraries(bench_vintesa_panels_ui PRIVATE vintesa_ui test_support)
    add_dependencies(bench_vintesa_panels_ui catalogue dist_files)
  elseif(TARGET bench_vintesa_panels_ui)
    set_target_properties(bench_vintesa_panels_ui PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vintesa_panels_link_bench_ui)
