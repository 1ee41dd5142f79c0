# Small helpers shared by every deliverable's CMakeLists.

# kv_sources(<var> <dir>): every C++ source below <dir>, picked up when files are added.
function(kv_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# kv_add_tests(<prefix> <testsdir> LIBS <libs...> [ONE_PROCESS <folders...>]):
# one GoogleTest program per folder below <testsdir> (tests/tree -> <prefix>_tree).
# Each case is its own CTest test, in its own process, except in the folders
# named after ONE_PROCESS: their cases keep no state from one case to the next
# (checked by running them shuffled), so the program runs them all in one
# process, as one CTest test named after the program. A sanitizer-built
# program takes most of a second to start, which for small cases is most of
# their cost. KORVANE_TEST_EACH_CASE=ON lists every case again, for `ctest -R`
# by case name while working on them.
# Cases named *Display* need a real window system and get the label "display"
# and one X server of the resource "xdisplay": the test command
# (tests/support/ctest-xvfb) gives each such test a server of its own, so
# they run side by side; a plain `ctest` without resources runs them on the
# DISPLAY it was started with.
# Disabled cases (DISABLED_*) are helpers another case runs in a child process;
# they are left out of CTest's list rather than shown as not run.
function(kv_add_tests prefix testsdir)
  if(NOT KORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(KV "" "" "LIBS;ONE_PROCESS" ${ARGN})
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
    # The test programs' own code is compiled without optimisation in every
    # configuration: test files (large tables, many expanded assertions)
    # compile about twice as fast, and they are not shipped. The libraries
    # under test keep their configuration's optimisation, so in the release
    # configuration the compiled library code users run is tested as it is
    # shipped; only inline header code a test expands itself is unoptimised.
    # Sanitizer test programs keep line tables only (-g1): stack traces still
    # name file and line, and the assembler and linker handle far less.
    target_compile_options(${target} PRIVATE -O0 $<$<CONFIG:Sanitize,ThreadSan>:-g1>)
    # Test files are compiled eight at a time as one unit: each file's own
    # code is small next to the framework and test-library headers it parses,
    # so a batch parses those headers once instead of eight times (the test
    # programs build in well under half the time). File-local helpers
    # therefore need names unique in their folder. A fixture class in an
    # unnamed namespace is then "in a header" to the compiler, which is what
    # the subobject-linkage warning is about; within one program it is not a
    # fault.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # The test-library headers come precompiled, once for every program
    # (tests/support): a unit compiles in about two thirds of the time.
    target_precompile_headers(${target} REUSE_FROM kv_testpch)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:-Xclang -fno-pch-timestamp>)
    if(name IN_LIST KV_ONE_PROCESS AND NOT KORVANE_TEST_EACH_CASE)
      kv_add_test_program(${target} ${area} "${srcs}")
      continue()
    endif()
    # Listing a program's cases is given a minute: on a busy machine the
    # default few seconds can run out before a sanitizer program has started.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      TEST_FILTER "-DISABLED_*:*.DISABLED_*"
      WORKING_DIRECTORY ${area}
      PROPERTIES ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    # The cases are only known when CTest lists them, so the label is given
    # then, by a file CTest reads after the discovered list.
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${labels}
      "foreach(t IN LISTS ${target}_TESTS)\n"
      "  if(t MATCHES \"Display\")\n"
      "    set_tests_properties(\"\${t}\" PROPERTIES LABELS display RESOURCE_GROUPS xdisplay:1)\n"
      "  endif()\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
  endforeach()
endfunction()

# kv_add_test_program(<target> <folder> <sources>): the program's cases as one
# CTest test, and its *Display* cases as a second one labelled "display" when
# its sources hold any. A skipped case does not skip the whole program, so no
# skip pattern is given; gtest's own summary names any case that fails.
function(kv_add_test_program target area srcs)
  set(disabled "DISABLED_*:*.DISABLED_*")
  add_test(NAME ${target} COMMAND ${target} "--gtest_filter=-*Display*:${disabled}")
  set_tests_properties(${target} PROPERTIES WORKING_DIRECTORY ${area}
    ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(display_cases "")
  foreach(src ${srcs})
    file(STRINGS ${src} found REGEX "TEST(_F|_P)?\\([^)]*Display")
    list(APPEND display_cases ${found})
  endforeach()
  if(display_cases)
    add_test(NAME ${target}.Display COMMAND ${target} "--gtest_filter=*Display*-${disabled}")
    set_tests_properties(${target}.Display PROPERTIES WORKING_DIRECTORY ${area}
      ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS display RESOURCE_GROUPS xdisplay:1)
  endif()
endfunction()

# kv_test_builds_in(<test target> LIBS <libs...> SOURCES <sources...>): code a
# library keeps hidden, which a test program exercises directly, is built into
# that program as the library builds it: with the configuration's
# optimisation, not the -O0 of the test code itself (the print tests spent
# most of a minute in the PDF writer's compression built unoptimised). The
# sources see the library's own folder (src/) and the LIBS' headers.
function(kv_test_builds_in target)
  cmake_parse_arguments(TB "" "" "LIBS;SOURCES" ${ARGN})
  add_library(${target}_under OBJECT ${TB_SOURCES})
  target_include_directories(${target}_under PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target}_under PRIVATE ${TB_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${target}_under ${TB_LIBS})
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

# kv_precompile(<target> <headers...>): the target's units start from one
# precompiled copy of the headers nearly all of them parse (the library's
# umbrella header and the standard headers it leans on). Parsing those
# headers was most of each unit's compile time. Under the system compiler
# (gcc) only the standard headers are precompiled (a unit compiles in about
# three quarters of the time): the project's own headers are parsed from
# each unit's own includes, so a unit that forgets one fails to build there.
function(kv_precompile target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${ARGN})
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  else()
    set(standard ${ARGN})
    list(FILTER standard EXCLUDE REGEX "\\.h>?$")
    target_precompile_headers(${target} PRIVATE ${standard})
  endif()
endfunction()
