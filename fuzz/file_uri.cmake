# The file URI reader a pasted or dropped file name goes through is internal
# to panekit: the target compiles its source into its own unit (see
# file_uri.cpp).
target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/libs/panekit/src)
