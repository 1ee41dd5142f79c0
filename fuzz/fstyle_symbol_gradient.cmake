# The symbol and gradient fill-style entries and the line objects of the
# symbol definition live in the drawing plug-in's library.
target_link_libraries(fuzz_fstyle_symbol_gradient PRIVATE kvwdb_core)
