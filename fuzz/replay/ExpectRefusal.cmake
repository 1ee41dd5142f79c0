# Runs a replay program on a corpus it must refuse and fails unless the run
# fails, says why, and gave no input to the target first: a lost corpus must
# never pass as a clean replay.
#   cmake -DREPLAY=<program> -DEXPECT=<regex> [-DEMPTY=<folder>] -P ExpectRefusal.cmake -- <paths>...
# EMPTY names a folder made empty before the run (git keeps no empty folder).
if(EMPTY)
  file(REMOVE_RECURSE ${EMPTY})
  file(MAKE_DIRECTORY ${EMPTY})
endif()
set(paths)
set(after_dashes FALSE)
foreach(i RANGE ${CMAKE_ARGC})
  if(after_dashes AND DEFINED CMAKE_ARGV${i})
    list(APPEND paths ${CMAKE_ARGV${i}})
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()
execute_process(COMMAND ${REPLAY} ${paths} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the replay of ${paths} passed:\n${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "the replay of ${paths} failed (${rc}) without saying \"${EXPECT}\":\n${err}")
endif()
if(err MATCHES "Running:")
  message(FATAL_ERROR "the replay of ${paths} gave inputs before it refused:\n${err}")
endif()
