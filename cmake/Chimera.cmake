# Shared build settings for every Chimera target.

add_library(chimera_options INTERFACE)
target_compile_options(chimera_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CHIMERA_WERROR)
  target_compile_options(chimera_options INTERFACE -Werror)
endif()
target_include_directories(chimera_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(chimera_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
if(CHIMERA_ASSERTS)
  target_compile_definitions(chimera_options INTERFACE CHIMERA_ASSERTS=1)
endif()
# Every program carries the sanitizer runtime's defaults (empty unless built under ASan).
target_sources(chimera_options INTERFACE
               $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp>)

# chimera_library(name SOURCES ... [DEPS ...]): a static library of one module.
function(chimera_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC chimera_options ${ARG_DEPS})
endfunction()

# chimera_test(name SOURCES ... [DEPS ...]): one GoogleTest executable, its tests registered with ctest,
# each run with a data folder of its own (tests/support/TestMain.cpp).
function(chimera_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE chimera_options ${ARG_DEPS} chimera_test_main GTest::gmock GTest::gtest)
  target_compile_definitions(${name} PRIVATE CHIMERA_ASSETS_DIR="${CHIMERA_ASSETS_DIR}"
                                             CHIMERA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
