# The network plug-in's pipes, from its static library.
target_link_libraries(bench_${name} PRIVATE wirehub_core)
