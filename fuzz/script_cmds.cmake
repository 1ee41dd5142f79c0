# The command engine's texts come from the framework's resource script.
target_compile_definitions(fuzz_script_cmds PRIVATE KV_FUZZ_RSC_FILE="${CMAKE_SOURCE_DIR}/rsc/panekit.rsc")
