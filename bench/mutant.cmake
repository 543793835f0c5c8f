# The mutant: one frame of a scene with the player's mutant in the middle of an arms evolve, against
# the same frame with no blend running.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MutantBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game)
