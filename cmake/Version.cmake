# Run at every build (cmake -P): writes OUT with the project's version and the
# checkout's commit, touching it only when they change, so a new commit
# rebuilds the one file that prints it and nothing else.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  set(commit "")
endif()
file(WRITE "${OUT}.tmp" "#pragma once\n#define SD_VERSION \"${VERSION}\"\n#define SD_GIT_COMMIT \"${commit}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
