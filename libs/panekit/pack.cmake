# The embedded pack: the resource files of rsc/ (the framework resource
# script and its images) and the further files listed here: font files from
# the system's font packages, delivered unchanged, and tables generated at
# build time.
set(panekit_pack_files "")

# Fonts.

# Generated tables.

kv_add_pack(panekit panekit ${CMAKE_SOURCE_DIR}/rsc FILES ${panekit_pack_files})
