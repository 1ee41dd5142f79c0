# The network plug-in's own code, from its static library.
target_link_libraries(fuzz_${name} PRIVATE wirehub_core)
