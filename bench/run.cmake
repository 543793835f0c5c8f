# Whole attempts against the physics-only floor of the same bodies; a fight frame against a run frame; the
# browser bench's attempt natively.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RunBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game chimera_apps_common chimera_engine_camera
                                            chimera_engine_anim chimera_engine_render chimera_engine_physics)
target_compile_definitions(chimera-bench PRIVATE CHIMERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
