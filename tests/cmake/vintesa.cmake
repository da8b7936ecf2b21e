# The operator program: presenter tests (fake views, no display), tests of the
# real window under Xvfb, end-to-end runs of the program with the simulated
# indicator, and the demonstration installation maker used by scripts/run.
add_executable(zozere_demo ${CMAKE_CURRENT_SOURCE_DIR}/demo/make_demo.cpp)
target_link_libraries(zozere_demo PRIVATE model)
target_include_directories(zozere_demo PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(zozere_demo PRIVATE ZOZERE_STAGE_DIR="${ZOZERE_STAGE_DIR}")
add_dependencies(zozere_demo catalogue dist_files)
