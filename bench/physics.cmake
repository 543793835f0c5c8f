# One physics step through engine/physics against a bare Bullet world with the same bodies.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_BULLET REQUIRED IMPORTED_TARGET bullet)
target_sources(chimera-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
target_link_libraries(chimera-bench PRIVATE chimera_engine_physics chimera_content_ragdoll PkgConfig::BENCH_BULLET)
