# e2e_harness: drives built programs under Xvfb (start with an environment, wait
# on UI-trace events, keys through xdotool, a printer on a pseudo-terminal).
# Depends on model (port names) and presenter (the trace writer), no toolkit;
# tests that start programs with it run under `xvfb-run -a`.
add_library(e2e_harness STATIC ${CMAKE_CURRENT_SOURCE_DIR}/e2e/harness.cpp)
target_include_directories(e2e_harness PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
# X11: a window's close request (requestClose).
find_package(X11 REQUIRED)
target_link_libraries(e2e_harness PUBLIC presenter model Threads::Threads PRIVATE X11::X11)
if(ZOZERE_SANITIZE OR ZOZERE_TSAN)
  set(E2E_DEFAULT_TIME_SCALE 3)
else()
  set(E2E_DEFAULT_TIME_SCALE 1)
endif()
target_compile_definitions(e2e_harness PRIVATE
  E2E_BIN_DIR="${CMAKE_BINARY_DIR}/bin" E2E_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  E2E_DEFAULT_TIME_SCALE=${E2E_DEFAULT_TIME_SCALE})

# The harness's own tests: the JSON reader and the printer without a display, and
# the shared dialogs shown by a small program and answered with keys.
if(TARGET ui)
  find_program(XVFB_RUN xvfb-run)
  find_program(XDOTOOL xdotool)
  add_executable(e2e_dialogs ${CMAKE_CURRENT_SOURCE_DIR}/e2e/dialogs_main.cpp)
  target_link_libraries(e2e_dialogs PRIVATE ui)
  add_dependencies(e2e_dialogs catalogue)

  file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*_test.cpp)
  add_executable(e2e_tests ${E2E_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_link_libraries(e2e_tests PRIVATE e2e_harness test_support)
  add_dependencies(e2e_tests e2e_dialogs catalogue)
  if(XVFB_RUN AND XDOTOOL)
    add_test(NAME e2e_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:e2e_tests>)
  else()
    add_test(NAME e2e_tests COMMAND e2e_tests)
  endif()
  set(E2E_ENV "ASAN_OPTIONS=detect_leaks=0")
  if(ZOZERE_SANITIZE OR ZOZERE_TSAN)
    list(APPEND E2E_ENV "E2E_TIME_SCALE=3")
  endif()
  set_tests_properties(e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "${E2E_ENV}")
endif()

# focus_e2e_tests: the three programs on a demonstration installation, their
# dialogs walked with Tab and Shift+Tab (one `focus` event per key press).
# The programs' fragments come later in the folder: decided once all are read.
function(focus_e2e_tests)
if(TARGET e2e_harness AND TARGET Dalmora AND TARGET Quenbar AND TARGET Vintesa AND TARGET zozere_demo)
  add_executable(focus_e2e_tests ${CMAKE_CURRENT_SOURCE_DIR}/e2e/focuswalk_e2e.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
  target_link_libraries(focus_e2e_tests PRIVATE e2e_harness test_support)
  add_dependencies(focus_e2e_tests Dalmora Quenbar Vintesa zozere_demo catalogue dist_files)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME focus_e2e_tests COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:focus_e2e_tests>)
  else()
    add_test(NAME focus_e2e_tests COMMAND focus_e2e_tests)
  endif()
  set(FOCUS_E2E_ENV "ASAN_OPTIONS=detect_leaks=0")
  if(ZOZERE_SANITIZE OR ZOZERE_TSAN)
    list(APPEND FOCUS_E2E_ENV "E2E_TIME_SCALE=3")
  endif()
  set_tests_properties(focus_e2e_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "${FOCUS_E2E_ENV}")
endif()
endfunction()
cmake_language(DEFER CALL focus_e2e_tests)
