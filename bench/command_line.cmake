# The step of the echo reads back what the prompt box shows.
target_include_directories(bench_command_line PRIVATE ${CMAKE_SOURCE_DIR}/libs/drawkit/src)
