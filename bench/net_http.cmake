# The network plug-in's HTTP client, beside curl on the same loopback server.
target_link_libraries(bench_${name} PRIVATE wirehub_core)
