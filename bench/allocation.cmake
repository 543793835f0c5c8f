# Heap allocations per frame in a level's steady state (a counting allocator over the whole program).
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AllocationBench.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/CountingAllocator.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_content chimera_game)
