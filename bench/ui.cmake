# The interface: the menu's text layout and draw list per frame, against copying its quads.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/InterfaceBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_engine_render)
