# Ports and indicators: the pseudo-terminal indicator simulator, linked into the
# model tests, and its stand-alone program.
add_library(indicator_sim STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sim/indicator_sim.cpp)
target_include_directories(indicator_sim PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/sim)
target_link_libraries(indicator_sim PUBLIC model Threads::Threads)
target_link_libraries(model_tests PRIVATE indicator_sim)

add_executable(indicator_sim_prog ${CMAKE_CURRENT_SOURCE_DIR}/sim/indicator_sim_main.cpp)
set_target_properties(indicator_sim_prog PROPERTIES OUTPUT_NAME indicator_sim)
target_link_libraries(indicator_sim_prog PRIVATE indicator_sim)


# The indicator benchmark drives the simulator; bench/ is added after tests/.
function(ports_link_bench)
  if(TARGET bench_indikator)
    target_link_libraries(bench_indikator PRIVATE indicator_sim)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ports_link_bench)
