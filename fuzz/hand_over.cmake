# The document path is checked against the host layer's own UTF-8 reading.
target_link_libraries(fuzz_${name} PRIVATE hostkit_headers hostkit_os)
