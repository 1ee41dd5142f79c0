# The clipboard's file URI reader is internal to panekit: the target compiles
# the clipboard's source into its own unit (see file_uri.cpp), and the linker
# drops the clipboard code the target never runs, which names symbols panekit
# does not export.
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src)
target_link_libraries(fuzz_${name} PRIVATE hostkit_headers hostkit_os)
target_compile_options(fuzz_${name} PRIVATE -ffunction-sections -fdata-sections)
target_link_options(fuzz_${name} PRIVATE -Wl,--gc-sections)
