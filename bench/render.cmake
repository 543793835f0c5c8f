# Rendering: a frame of level 1 without, with the null and with the OpenGL ES renderer; time to first frame.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_engine_platform)
