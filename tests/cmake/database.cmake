# Database reliability: the child that records weighings for the kill and
# two-writer tests of model_tests.
add_executable(database_child ${CMAKE_CURRENT_SOURCE_DIR}/model/database_child.cpp)
target_link_libraries(database_child PRIVATE model)
add_dependencies(model_tests database_child)
target_compile_definitions(model_tests PRIVATE ZOZERE_DATABASE_CHILD="$<TARGET_FILE:database_child>")
