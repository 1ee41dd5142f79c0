# The transform commands come from the drawing-commands plug-in's library.
target_link_libraries(bench_transform_commands PRIVATE kvwcmds_core)
