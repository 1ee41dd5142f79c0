# TRIMB's crossings come from the CAD editing plug-in's library over the
# drawing plug-in's objects; GEOS intersects the same polylines beside them.
find_library(GEOS_C_LIB geos_c REQUIRED)
target_link_libraries(bench_trim_commands PRIVATE draftops_core kvwdb_core ${GEOS_C_LIB})
