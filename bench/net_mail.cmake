# The network plug-in's mail, against the loopback mail peers of its tests.
target_link_libraries(bench_${name} PRIVATE wirehub_core)
target_compile_definitions(bench_${name} PRIVATE
  KV_NET_PEER="${CMAKE_SOURCE_DIR}/plugins/wirehub/tests/peers/netpeer.py")
