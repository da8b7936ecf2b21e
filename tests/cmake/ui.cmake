# presenter_tests: the shared presenters with fake views; no toolkit, no display.
file(GLOB PRESENTER_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/presenter/*_test.cpp)
add_executable(presenter_tests ${PRESENTER_TESTS} ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
target_include_directories(presenter_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(presenter_tests PRIVATE presenter e2e_harness test_support)
add_dependencies(presenter_tests catalogue)
gtest_discover_tests(presenter_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# ui_tests: the shared user interface, under Xvfb (GTK keeps caches to the end,
# so leak checking is off for this suite only).
if(TARGET ui)
  find_program(XVFB_RUN xvfb-run)
  file(GLOB UI_TESTS CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/view/*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/interactor/*_test.cpp)
  add_executable(ui_tests ${UI_TESTS}
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/dialogdriver.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/keypress.cpp)
  target_include_directories(ui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(ui_tests PRIVATE ui e2e_harness test_support PkgConfig::GTK3)
  add_dependencies(ui_tests catalogue)
  if(XVFB_RUN)
    add_test(NAME ui_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:ui_tests>)
  else()
    add_test(NAME ui_tests COMMAND ui_tests)
  endif()
  set_tests_properties(ui_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # The GUI session's end while other threads post: a process of its own, since
  # the toolkit starts once per process.
  add_executable(ui_shutdown_test ${CMAKE_CURRENT_SOURCE_DIR}/view/shutdown_main.cpp)
  target_include_directories(ui_shutdown_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(ui_shutdown_test PRIVATE ui test_support)
  if(XVFB_RUN)
    add_test(NAME ui_shutdown COMMAND ${XVFB_RUN} -a $<TARGET_FILE:ui_shutdown_test>)
  else()
    add_test(NAME ui_shutdown COMMAND ui_shutdown_test)
  endif()
  set_tests_properties(ui_shutdown PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # Renders the shared dialogs and a contact sheet of all pictures (scripts/screenshots).
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/view/screenshots.cpp)
    add_executable(ui_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/view/screenshots.cpp)
    target_link_libraries(ui_screenshots PRIVATE ui)
  endif()
endif()
