# The hazards' motion in a whole game frame, moving against at rest.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HazardsBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game)
