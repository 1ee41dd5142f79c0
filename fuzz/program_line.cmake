# The program line splitter is internal to drawkit: its source is compiled in,
# and the event action code around it that the target never runs is left to
# the linker to drop (it names symbols drawkit does not export).
target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/drawkit/src/attributes/EventActions.cpp)
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/drawkit/src)
target_link_libraries(fuzz_${name} PRIVATE hostkit_headers hostkit_os)
set_source_files_properties(${CMAKE_SOURCE_DIR}/libs/drawkit/src/attributes/EventActions.cpp
  TARGET_DIRECTORY fuzz_${name} PROPERTIES COMPILE_OPTIONS "-ffunction-sections;-fdata-sections")
target_link_options(fuzz_${name} PRIVATE -Wl,--gc-sections)
