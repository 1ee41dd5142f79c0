# Small helpers shared by every deliverable's CMakeLists.

# kv_sources(<var> <dir>): every C++ source below <dir>, picked up when files are added.
function(kv_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------------------
# Build cost. Test files make most of a build's work and nearly every file
# parses the same standard headers, a library's chief header and, in tests,
# GoogleTest. kv_cut_build_cost(), called once at the end of the top-level
# CMakeLists, walks every target the project defines, so that a target added
# later gets the same treatment without a line of its own: a library or
# program of several files parses the common headers once, and all test
# programs of one kind share one precompiled header, compiled once for the
# whole build. KORVANE_PCH (on) turns it off for a build, e.g. to check that
# every file includes what it uses.

# Standard headers that nearly every file includes.
set(KV_PCH_STD <cstdint> <cstddef> <cstring> <cstdlib> <cmath> <new> <utility>
  <string> <string_view> <vector> <algorithm>)
# What every test file includes besides.
set(KV_PCH_TEST <filesystem> <gtest/gtest.h> <gmock/gmock.h>)
# A target of fewer files than this compiles faster without a header of its own.
set(KV_PCH_MIN_FILES 4)

# kv_targets_below(<var> <dir>): every target defined in <dir> and below.
function(kv_targets_below var dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kv_targets_below(more ${sub})
    list(APPEND found ${more})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# kv_chief_header(<var> <target>): the umbrella header of the highest library
# the target is or links (drawkit over panekit over basekit), or nothing.
function(kv_chief_header var target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(NOT libs)
    set(libs "")
  endif()
  set(${var} "" PARENT_SCOPE)
  foreach(lib drawkit panekit basekit)
    if(target STREQUAL lib OR lib IN_LIST libs)
      set(${var} <${lib}.h> PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# kv_cxx_file_count(<var> <target>): how many C++ files the target compiles.
function(kv_cxx_file_count var target)
  get_target_property(srcs ${target} SOURCES)
  set(n 0)
  foreach(src ${srcs})
    if(src MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${var} ${n} PARENT_SCOPE)
endfunction()

# kv_precompile(<target>): the target's precompiled header. Test programs
# (marked by kv_add_tests) reuse the header of the first test program of their
# kind; every other target of enough files gets its own.
function(kv_precompile target)
  get_target_property(test_kind ${target} KV_TEST_KIND)
  if(test_kind)
    get_property(donor GLOBAL PROPERTY KV_PCH_DONOR_${test_kind})
    if(donor)
      target_precompile_headers(${target} REUSE_FROM ${donor})
    else()
      kv_chief_header(chief ${target})
      target_precompile_headers(${target} PRIVATE ${KV_PCH_STD} ${KV_PCH_TEST} ${chief})
      set_property(GLOBAL PROPERTY KV_PCH_DONOR_${test_kind} ${target})
    endif()
    return()
  endif()
  kv_cxx_file_count(n ${target})
  if(n LESS KV_PCH_MIN_FILES)
    return()
  endif()
  kv_chief_header(chief ${target})
  target_precompile_headers(${target} PRIVATE ${KV_PCH_STD} ${chief})
endfunction()

# kv_cut_build_cost(): precompiled headers for every C++ target of the
# project (see above).
function(kv_cut_build_cost)
  kv_targets_below(targets ${CMAKE_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    kv_cxx_file_count(n ${target})
    if(n EQUAL 0)
      continue()
    endif()
    if(KORVANE_PCH)
      kv_precompile(${target})
    endif()
  endforeach()
endfunction()

# kv_add_tests(<prefix> <testsdir> LIBS <libs...>): one GoogleTest program per
# folder below <testsdir> (tests/tree -> <prefix>_tree), each case its own CTest test.
# Cases named *Display* need a real window system and get the label "display".
# Disabled cases (DISABLED_*) are helpers another case runs in a child process;
# they are left out of CTest's list rather than shown as not run.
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
    # Test programs of one kind share one precompiled header (kv_precompile):
    # those on the framework libraries and those on the host layer alone.
    if(basekit IN_LIST KV_LIBS)
      set_target_properties(${target} PROPERTIES KV_TEST_KIND framework)
    else()
      set_target_properties(${target} PROPERTIES KV_TEST_KIND host)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      TEST_FILTER "-DISABLED_*:*.DISABLED_*"
      WORKING_DIRECTORY ${area}
      PROPERTIES ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    # The cases are only known when CTest lists them, so the label is given
    # then, by a file CTest reads after the discovered list.
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels}
      "foreach(t IN LISTS ${target}_TESTS)\n"
      "  if(t MATCHES \"Display\")\n"
      "    set_tests_properties(\"\${t}\" PROPERTIES LABELS display)\n"
      "  endif()\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
  endforeach()
endfunction()

# kv_add_pack(<target> <name> <folder> [FILES <file>...]): every file below
# <folder>, and each further file named after FILES (fonts from the system,
# tables generated at build time), becomes one pack named <name>, compiled
# into <target>, which registers it as a linked-in pack while it is loaded
# (kvpack in tools/ writes the source).
function(kv_add_pack target name folder)
  cmake_parse_arguments(PK "" "" "FILES" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_pack_${name}.cpp)
  if(PK_FILES)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/${target}_pack_${name}_files)
    add_custom_command(OUTPUT ${out}
      BYPRODUCTS ${out}.bin
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${folder} ${stage}
      COMMAND ${CMAKE_COMMAND} -E copy ${PK_FILES} ${stage}
      COMMAND kvpack ${stage} ${out} ${name}
      DEPENDS kvpack ${files} ${PK_FILES}
      COMMENT "Packing ${folder} and ${name}'s further files"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      BYPRODUCTS ${out}.bin
      COMMAND kvpack ${folder} ${out} ${name}
      DEPENDS kvpack ${files}
      COMMENT "Packing ${folder} into ${name}"
      VERBATIM)
  endif()
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE basekit)
endfunction()
