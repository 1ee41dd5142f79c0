# BREAK comes from the CAD editing plug-in's library; the path it breaks is
# the drawing plug-in's.
target_link_libraries(bench_break_preview PRIVATE draftops_core kvwdb_core)
