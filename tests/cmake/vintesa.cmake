# The operator program: presenter tests (fake views, no display), tests of the
# real window under Xvfb, end-to-end runs of the program with the simulated
# indicator, and the demonstration installation maker used by scripts/run.
add_executable(zozere_demo ${CMAKE_CURRENT_SOURCE_DIR}/demo/make_demo.cpp)
target_link_libraries(zozere_demo PRIVATE model)
target_include_directories(zozere_demo PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(zozere_demo PRIVATE ZOZERE_STAGE_DIR="${ZOZERE_STAGE_DIR}")
add_dependencies(zozere_demo catalogue dist_files)
add_test(NAME zozere_demo_options
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/demo/options_test.sh $<TARGET_FILE:zozere_demo>
                 ${CMAKE_SOURCE_DIR}/scripts/run)

# vintesa_tests: the main presenter and the login over fake views and fake
# indicators, with a real temporary database; no display. Also run under
# ThreadSanitizer (label tsan).
if(TARGET vintesa_core)
  add_executable(vintesa_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_presenter_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_cikis_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(vintesa_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vintesa_tests PRIVATE vintesa_core test_support)
  # The exit test runs the database child, built with the same sanitizers.
  add_dependencies(vintesa_tests catalogue dist_files database_child)
  target_compile_definitions(vintesa_tests PRIVATE ZOZERE_DATABASE_CHILD="$<TARGET_FILE:database_child>")
  gtest_discover_tests(vintesa_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS "tsan")
endif()

# vintesa_e2e_tests: the real program under Xvfb with simulated indicators.
if(TARGET Vintesa AND TARGET e2e_harness)
  add_executable(vintesa_e2e_tests ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_e2e_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_klavye_e2e_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(vintesa_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vintesa_e2e_tests PRIVATE e2e_harness indicator_sim test_support)
  add_dependencies(vintesa_e2e_tests Vintesa zozere_demo catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  # The keyboard's cases run as a test of their own, each within its time limit.
  foreach(e2e IN ITEMS "vintesa_e2e_tests;-VintesaKlavyeE2E.*" "vintesa_klavye_e2e_tests;VintesaKlavyeE2E.*")
    list(GET e2e 0 ad)
    list(GET e2e 1 suzgec)
    if(XVFB_RUN)
      add_test(NAME ${ad} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
        $<TARGET_FILE:vintesa_e2e_tests> --gtest_filter=${suzgec})
    else()
      add_test(NAME ${ad} COMMAND vintesa_e2e_tests --gtest_filter=${suzgec})
    endif()
    set_tests_properties(${ad} PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()

# bench_vintesa_indikator (bench/, added after tests/) starts the built program
# with the end-to-end harness and plays its indicator with the simulator.
function(vintesa_indikator_link_bench)
  if(TARGET bench_vintesa_indikator AND TARGET Vintesa)
    target_include_directories(bench_vintesa_indikator PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_vintesa_indikator PRIVATE e2e_harness indicator_sim test_support)
    add_dependencies(bench_vintesa_indikator Vintesa zozere_demo catalogue dist_files)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vintesa_indikator_link_bench)

# bench_paylasim starts the built program on a copy of the benchmark file, plays
# its indicator and holds the file from a process of its own.
function(paylasim_link_bench)
  if(TARGET bench_paylasim AND TARGET Vintesa)
    target_include_directories(bench_paylasim PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_paylasim PRIVATE e2e_harness indicator_sim test_support)
    add_dependencies(bench_paylasim Vintesa zozere_demo bench_database catalogue dist_files)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL paylasim_link_bench)

# vintesa_ui_tests: the main window and its controls under Xvfb.
if(TARGET vintesa_ui)
  add_executable(vintesa_ui_tests ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_view_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/view/dialogdriver.cpp)
  target_include_directories(vintesa_ui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vintesa_ui_tests PRIVATE vintesa_ui test_support)
  add_dependencies(vintesa_ui_tests catalogue)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME vintesa_ui_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:vintesa_ui_tests>)
  else()
    add_test(NAME vintesa_ui_tests COMMAND vintesa_ui_tests)
  endif()
  set_tests_properties(vintesa_ui_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# vintesa_screenshots: the login dialog and the main window in each overlay mode
# (run: xvfb-run -a -s "-screen 0 1280x1024x24" build/<dir>/tests/vintesa_screenshots OUT).
if(TARGET vintesa_ui)
  add_executable(vintesa_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/vintesa/vintesa_screenshots.cpp)
  target_link_libraries(vintesa_screenshots PRIVATE vintesa_ui)
endif()

# bench_vintesa drives the presenter with the fixture's fakes and the simulator;
# bench/ is added after tests/.
function(vintesa_link_bench)
  if(TARGET bench_vintesa AND TARGET vintesa_core)
    target_sources(bench_vintesa PRIVATE ${CMAKE_SOURCE_DIR}/tests/vintesa/vintesa_fixture.cpp)
    target_include_directories(bench_vintesa PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_vintesa PRIVATE vintesa_core indicator_sim test_support)
    target_compile_definitions(bench_vintesa PRIVATE ZOZERE_DEMO_PROGRAM="$<TARGET_FILE:zozere_demo>")
    add_dependencies(bench_vintesa zozere_demo)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vintesa_link_bench)

# bench_vintesa_ui runs the real main window (under Xvfb) in child processes of
# itself: start-up against a bare toolkit frame, and the GUI thread's longest
# busy time while following the simulator.
function(vintesa_link_bench_ui)
  if(TARGET bench_vintesa_ui AND TARGET vintesa_ui)
    target_sources(bench_vintesa_ui PRIVATE ${CMAKE_SOURCE_DIR}/tests/vintesa/vintesa_fixture.cpp)
    target_include_directories(bench_vintesa_ui PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_vintesa_ui PRIVATE vintesa_ui indicator_sim test_support)
    target_compile_definitions(bench_vintesa_ui PRIVATE ZOZERE_DEMO_PROGRAM="$<TARGET_FILE:zozere_demo>")
    add_dependencies(bench_vintesa_ui zozere_demo catalogue dist_files)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vintesa_link_bench_ui)
