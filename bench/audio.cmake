# The mixer's 16 voices against copying their samples; the synthesis of every shipped sound and song.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/AudioBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_audio chimera_game_runtime)
target_compile_definitions(chimera-bench PRIVATE CHIMERA_BENCH_RESOURCES="${CHIMERA_ASSETS_DIR}/Resources")
