# wayland_tests: the three programs' windows on a Wayland desktop and the
# backend the programs take. It starts its own Xvfb and weston (scripts/setup
# installs them) and skips its cases where weston is missing.
if(TARGET vintesa_ui AND TARGET quenbar_ui AND TARGET dalmora_ui AND TARGET e2e_harness)
  add_executable(wayland_tests ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/wayland_test.cpp)
  target_include_directories(wayland_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/model)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZOZERE_WAYLAND_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  target_link_libraries(wayland_tests PRIVATE vintesa_ui quenbar_ui dalmora_ui e2e_harness test_support PkgConfig::ZOZERE_WAYLAND_GTK3)
  add_dependencies(wayland_tests catalogue dist_files)
  add_test(NAME wayland_tests COMMAND wayland_tests)
  set_tests_properties(wayland_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
