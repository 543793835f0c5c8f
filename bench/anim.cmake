# Two animated humanoids advanced one frame against sampling the same clips into the same bones.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AnimBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_anim)
