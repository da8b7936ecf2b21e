# ui_tests: the shared user interface, under Xvfb (GTK keeps caches to the end,
# so leak checking is off for this suite only).
if(TARGET ui)
  file(GLOB UI_TESTS CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/view/*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/presenter/*_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/interactor/*_test.cpp)
  add_executable(ui_tests ${UI_TESTS}
    ${CMAKE_CURRENT_SOURCE_DIR}/view/main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view/dialogdriver.cpp)
  target_include_directories(ui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(ui_tests PRIVATE ui test_support)
  add_dependencies(ui_tests catalogue)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME ui_tests COMMAND ${XVFB_RUN} -a $<TARGET_FILE:ui_tests>)
  else()
    add_test(NAME ui_tests COMMAND ui_tests)
  endif()
  set_tests_properties(ui_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # Renders the shared dialogs and a contact sheet of all pictures (scripts/screenshots).
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/view/screenshots.cpp)
    add_executable(ui_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/view/screenshots.cpp)
    target_link_libraries(ui_screenshots PRIVATE ui)
  endif()
endif()
