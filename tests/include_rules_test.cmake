# The layer check on small trees of its own: each arrow it must refuse (a
# layer including one above it, the PC or a host reaching the game, two
# headers including each other) fails naming the file and the line, and
# each arrow it must allow passes. Run as
# `cmake -DRULES=<include_rules.cmake> -DWORK=<dir> -P include_rules_test.cmake`.
cmake_minimum_required(VERSION 3.25)

# Each case: the file, what it includes, and the fault expected ("" to pass).
set(cases
  "play/a.cpp|game/menu.h|src/play/a.cpp:1: play code may not include game code"
  "input/a.cpp|play/frame.h|src/input/a.cpp:1: input code may not include play code"
  "gfx/a.cpp|input/mouse.h|src/gfx/a.cpp:1: gfx code may not include input code"
  "pc/a.cpp|gfx/screen.h|src/pc/a.cpp:1: pc code may not include gfx code"
  "pc/a.cpp|host/common/around.h|src/pc/a.cpp:1: pc code may not include host code"
  "host/web/a.cpp|game/program.h|src/host/web/a.cpp:1: host code may not include game code"
  "game/a.cpp|host/common/around.h|src/game/a.cpp:1: game code may not include host code"
  "game/a.cpp|play/frame.h|"
  "play/a.cpp|input/mouse.h|"
  "input/a.cpp|gfx/pstring.h|"
  "host/sdl/a.cpp|pc/mouse.h|"
  "app/a.cpp|game/program.h|")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  math(EXPR number "${number} + 1")
  set(tree ${WORK}/case${number})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "#include \"${included}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -P ${RULES} RESULT_VARIABLE status ERROR_VARIABLE said)
  if(expected STREQUAL "" AND NOT status EQUAL 0)
    message(SEND_ERROR "${file} including ${included} was refused: ${said}")
  elseif(NOT expected STREQUAL "" AND (status EQUAL 0 OR NOT said MATCHES "${expected}"))
    message(SEND_ERROR "${file} including ${included}: expected \"${expected}\", got status ${status}: ${said}")
  endif()
endforeach()

# Two headers that include each other.
set(tree ${WORK}/pair)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/play/a.h "#include \"play/b.h\"\n")
file(WRITE ${tree}/play/b.h "#include \"play/a.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -P ${RULES} RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0 OR NOT said MATCHES "src/play/a.h: includes src/play/b.h, which includes it")
  message(SEND_ERROR "a pair of headers including each other: status ${status}: ${said}")
endif()
