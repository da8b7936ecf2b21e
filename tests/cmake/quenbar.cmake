# The report program's tests.
#   quenbar_tests:      presenters over generated installations with fake views,
#                       and the pure table, CSV and mnemonic logic (no display).
#   quenbar_e2e_tests:  the real Quenbar under Xvfb, driven with keys.
#   quenbar_screenshots (not built by default): the main window's pages and the
#                       dialogs rendered to PNG files.
if(TARGET quenbar_core)
  add_library(quenbar_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/kurulum.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/fixture_data.cpp)
  target_include_directories(quenbar_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/quenbar ${CMAKE_SOURCE_DIR})
  target_link_libraries(quenbar_test_support PUBLIC test_support model)

  file(GLOB QUENBAR_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/presenter/*_test.cpp)
  add_executable(quenbar_tests ${QUENBAR_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(quenbar_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(quenbar_tests PRIVATE quenbar_core quenbar_test_support)
  add_dependencies(quenbar_tests catalogue)
  add_test(NAME quenbar_tests COMMAND quenbar_tests)
  set_tests_properties(quenbar_tests PROPERTIES TIMEOUT 300)
endif()

if(TARGET Quenbar AND TARGET e2e_harness)
  file(GLOB QUENBAR_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/e2e/*_test.cpp)
  if(QUENBAR_E2E_TESTS)
    add_executable(quenbar_e2e_tests ${QUENBAR_E2E_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
    target_include_directories(quenbar_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(quenbar_e2e_tests PRIVATE e2e_harness quenbar_test_support)
    add_dependencies(quenbar_e2e_tests Quenbar catalogue)
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN)
      add_test(NAME quenbar_e2e_tests COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
        $<TARGET_FILE:quenbar_e2e_tests>)
    else()
      add_test(NAME quenbar_e2e_tests COMMAND quenbar_e2e_tests)
    endif()
    set_tests_properties(quenbar_e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()

if(TARGET quenbar_ui AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/view/screenshots.cpp)
  add_executable(quenbar_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/view/screenshots.cpp)
  target_link_libraries(quenbar_screenshots PRIVATE quenbar_ui quenbar_test_support)
  add_dependencies(quenbar_screenshots catalogue)
endif()

# The benchmark program is made after the tests: link the report program's
# core into it once the whole tree has been read.
function(quenbar_bench_link)
  if(TARGET bench_quenbar AND TARGET quenbar_core)
    target_link_libraries(bench_quenbar PRIVATE quenbar_core)
  elseif(TARGET bench_quenbar)
    # Without the programs (no GUI build) there is nothing to measure.
    set_target_properties(bench_quenbar PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quenbar_bench_link)

# Reads the clipboard for the end-to-end tests.
if(TARGET quenbar_e2e_tests)
  add_executable(quenbar_pano ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/e2e/pano_main.cpp)
  target_include_directories(quenbar_pano SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(quenbar_pano PRIVATE ${wxWidgets_DEFINITIONS})
  target_compile_options(quenbar_pano PRIVATE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(quenbar_pano PRIVATE ${wxWidgets_LIBRARIES})
  add_dependencies(quenbar_e2e_tests quenbar_pano)
endif()

# The report grid and the main window under Xvfb.
if(TARGET quenbar_ui)
  add_executable(quenbar_view_tests ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/view/mygrid_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/view/quenbar_view_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/quenbar/view/tarih_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/view/dialogdriver.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/keypress.cpp)
  target_include_directories(quenbar_view_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(quenbar_view_tests PRIVATE quenbar_ui test_support PkgConfig::GTK3)
  add_dependencies(quenbar_view_tests catalogue)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME quenbar_view_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:quenbar_view_tests>)
  else()
    add_test(NAME quenbar_view_tests COMMAND quenbar_view_tests)
  endif()
  set_tests_properties(quenbar_view_tests PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# bench_quenbar_ui: the program's start-up with its real main window (under Xvfb)
# in child processes of itself, against a bare toolkit frame.
function(quenbar_link_bench_ui)
  if(TARGET bench_quenbar_ui AND TARGET quenbar_ui AND TARGET zozere_demo)
    target_link_libraries(bench_quenbar_ui PRIVATE quenbar_ui)
    target_compile_definitions(bench_quenbar_ui PRIVATE ZOZERE_DEMO_PROGRAM="$<TARGET_FILE:zozere_demo>")
    add_dependencies(bench_quenbar_ui zozere_demo catalogue dist_files)
  elseif(TARGET bench_quenbar_ui)
    set_target_properties(bench_quenbar_ui PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quenbar_link_bench_ui)
