# The program's own pure reader is compiled in beside its target.
target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/apps/korvane/src/update/UpdateInfo.cpp)
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/apps/korvane/src)
