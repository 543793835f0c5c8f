# A whole attempt at the longest level against the physics alone stepping the same bodies.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RunBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game_flow)
