# The shell's open rule is internal to panekit: compiled in with its source.
target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src/shell/OpenRule.cpp)
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src)
