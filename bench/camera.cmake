# The camera rig: one frame of a driver blending between two of 16 virtual cameras, against working out
# the same two views by hand.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CameraBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_camera)
