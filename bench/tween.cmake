# The tween library: 10,000 running tweens against a plain loop of eased writes.
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/TweenBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_tween)
