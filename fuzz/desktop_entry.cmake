# The desktop files' texts are internal to panekit: compiled in with their source.
target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src/shell/DesktopFiles.cpp)
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src)
