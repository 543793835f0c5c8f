# The game scene's load: the longest level against as many bare objects, and memory over reloads.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SceneLoadBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game)
