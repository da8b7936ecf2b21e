# The setup wizard, the indicator search and the two indicator dialogs of the
# administration program.
#   dalmora_kur_tests:     presenters with fake windows (no display); the search
#                          also against simulated indicators on pseudo-terminals.
#   dalmora_kur_gui_tests: the real wizard and dialogs under Xvfb, from the
#                          program's view library.
#   dalmora_kur_e2e_tests: the real program under Xvfb, driven with keys.
#   dalmora_kur_screenshots (not built by default): each wizard page, the
#                          waiting dialog and both indicator dialogs as PNG files.
if(TARGET dalmora_core)
  file(GLOB DALMORA_KUR_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_*_test.cpp)
  list(FILTER DALMORA_KUR_TESTS EXCLUDE REGEX "_gui_test\\.cpp$")
  add_executable(dalmora_kur_tests ${DALMORA_KUR_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_kur_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dalmora)
  target_link_libraries(dalmora_kur_tests PRIVATE dalmora_core test_support indicator_sim)
  add_dependencies(dalmora_kur_tests catalogue)
  gtest_discover_tests(dalmora_kur_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
  # A wizard killed inside its finishing, for the clean-up at the next start.
  add_executable(dalmora_kur_child ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_child.cpp)
  target_include_directories(dalmora_kur_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dalmora)
  target_link_libraries(dalmora_kur_child PRIVATE dalmora_core test_support)
  add_dependencies(dalmora_kur_tests dalmora_kur_child)
  target_compile_definitions(dalmora_kur_tests PRIVATE ZOZERE_KUR_CHILD="$<TARGET_FILE:dalmora_kur_child>")
  # A ticket-format save killed half-way (tests/cmake/database.cmake builds it).
  add_dependencies(dalmora_kur_tests database_child)
  target_compile_definitions(dalmora_kur_tests PRIVATE ZOZERE_DATABASE_CHILD="$<TARGET_FILE:database_child>")
endif()

if(TARGET dalmora_ui)
  file(GLOB DALMORA_KUR_GUI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_*_gui_test.cpp)
  add_executable(dalmora_kur_gui_tests ${DALMORA_KUR_GUI_TESTS}
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/dialogdriver.cpp)
  target_include_directories(dalmora_kur_gui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/dalmora)
  target_link_libraries(dalmora_kur_gui_tests PRIVATE dalmora_ui test_support)
  add_dependencies(dalmora_kur_gui_tests catalogue)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME dalmora_kur_gui_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:dalmora_kur_gui_tests>)
  else()
    add_test(NAME dalmora_kur_gui_tests COMMAND dalmora_kur_gui_tests)
  endif()
  set_tests_properties(dalmora_kur_gui_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The harness's fragment comes later in the folder: decided once all are read.
function(dalmora_kur_e2e_tests)
if(TARGET Dalmora AND TARGET e2e_harness AND TARGET indicator_sim)
  file(GLOB DALMORA_KUR_E2E CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_*_e2e.cpp)
  add_executable(dalmora_kur_e2e_tests ${DALMORA_KUR_E2E} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_include_directories(dalmora_kur_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(dalmora_kur_e2e_tests PRIVATE e2e_harness test_support indicator_sim)
  add_dependencies(dalmora_kur_e2e_tests Dalmora catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME dalmora_kur_e2e_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:dalmora_kur_e2e_tests>)
  else()
    add_test(NAME dalmora_kur_e2e_tests COMMAND dalmora_kur_e2e_tests)
  endif()
  set(DALMORA_KUR_E2E_ENV "ASAN_OPTIONS=detect_leaks=0")
  if(ZOZERE_SANITIZE OR ZOZERE_TSAN)
    list(APPEND DALMORA_KUR_E2E_ENV "E2E_TIME_SCALE=3")
  endif()
  set_tests_properties(dalmora_kur_e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "${DALMORA_KUR_E2E_ENV}")
endif()
endfunction()
cmake_language(DEFER CALL dalmora_kur_e2e_tests)

# Pictures of the wizard's pages and the indicator dialogs:
#   cmake --build <build> --target dalmora_kur_screenshots
#   ZOZERE_DIR=<empty folder> xvfb-run -a -s "-screen 0 1280x1024x24" \
#     <build>/tests/dalmora_kur_screenshots <output folder> [en|tr]
# (for tr the folder needs locale/tr/LC_MESSAGES/zozere.mo, as under <build>/root)
if(TARGET dalmora_ui)
  add_executable(dalmora_kur_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/dalmora/kur_screenshots.cpp)
  target_link_libraries(dalmora_kur_screenshots PRIVATE dalmora_ui)
  add_dependencies(dalmora_kur_screenshots catalogue)
endif()

# The wizard's benchmark (bench/ is added after tests/) drives the presenter with
# the fakes of these tests and the simulator.
function(dalmora_kur_link_bench)
  if(TARGET bench_kur)
    target_link_libraries(bench_kur PRIVATE dalmora_core indicator_sim test_support)
    target_include_directories(bench_kur PRIVATE ${CMAKE_SOURCE_DIR}/tests/dalmora)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dalmora_kur_link_bench)
