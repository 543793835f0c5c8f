# The mesh blend: one converter frame on a 5,000-vertex part against copying its vertices.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BlendBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_blend)
