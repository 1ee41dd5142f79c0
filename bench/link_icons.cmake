# Site icons of many links from the loopback web site of the icon tests
# (python3, a test CA made with the openssl tool), through the network
# plug-in's service and the drawing plug-in's links.
target_link_libraries(bench_${name} PRIVATE kvwdb_core wirehub_core)
target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/plugins/kvwdb/src)
target_compile_definitions(bench_${name} PRIVATE
  KV_ICON_PEER="${CMAKE_SOURCE_DIR}/plugins/kvwdb/tests/peers/iconpeer.py")
