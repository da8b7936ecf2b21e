# Printing: the spooler printer against a private cupsd of its own (a separate
# process, since libcups keeps its server per process).
add_executable(printing_cupsd_test ${CMAKE_CURRENT_SOURCE_DIR}/printing/cupsd_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
target_link_libraries(printing_cupsd_test PRIVATE test_support)
add_dependencies(printing_cupsd_test catalogue dist_files)
add_test(NAME printing_cupsd COMMAND printing_cupsd_test)
set_tests_properties(printing_cupsd PROPERTIES TIMEOUT 120)
