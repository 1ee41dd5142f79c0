# Small helpers shared by every deliverable's CMakeLists.

# kv_sources(<var> <dir>): every C++ source below <dir>, picked up when files are added.
function(kv_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# kv_add_tests(<prefix> <testsdir> LIBS <libs...>): one GoogleTest program per
# folder below <testsdir> (tests/tree -> <prefix>_tree), each case its own CTest test.
# Cases named *Display* need a real window system and get the label "display".
function(kv_add_tests prefix testsdir)
  if(NOT KORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(KV "" "" "LIBS" ${ARGN})
  file(GLOB areas CONFIGURE_DEPENDS LIST_DIRECTORIES true ${testsdir}/*)
  foreach(area ${areas})
    if(NOT IS_DIRECTORY ${area})
      continue()
    endif()
    get_filename_component(name ${area} NAME)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${area}/*.cpp)
    if(NOT srcs)
      continue()
    endif()
    set(target ${prefix}_${name})
    add_executable(${target} ${srcs})
    target_include_directories(${target} PRIVATE ${area})
    target_link_libraries(${target} PRIVATE ${KV_LIBS} kv_testmain GTest::gtest GTest::gmock)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${area}
      PROPERTIES ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# kv_add_pack(<target> <name> <folder>): every file below <folder> becomes one
# pack named <name>, compiled into <target>, which registers it as a linked-in
# pack while it is loaded (kvpack in tools/ writes the source).
function(kv_add_pack target name folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_pack_${name}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND kvpack ${folder} ${out} ${name}
    DEPENDS kvpack ${files}
    COMMENT "Packing ${folder} into ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE basekit)
endfunction()
