# Settings of the WebAssembly build (the `web` preset).

# Exceptions carry the program's end (Halt, run-time errors) up to main.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# A program run by Node: the host's files seen as they are, its exit code
# passed on, and the WebAssembly inside the .js file, since this Emscripten's
# loader would fetch a separate .wasm file with Node's fetch, which cannot
# read files.
function(pg_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# A machine is linked as one group of archives (the PC calls its host back).
# wasm-ld, like lld, finds symbols in archives in any order, and emcc passes
# the group's markers on.
set(CMAKE_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
