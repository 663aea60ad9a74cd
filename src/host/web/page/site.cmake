# Finishes the site after each build: writes sw.js from TEMPLATE with the
# list of the site's files and a version made of VERSION and a hash of those
# files, so that any change to them is a new version for the browsers that
# keep the site; then packs the site into ZIP, index.html at its root.
# cmake -DSITE=DIR -DVERSION=X.Y.Z -DTEMPLATE=sw.js -DZIP=FILE.zip -P site.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listing "")
set(quoted "'./'")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND listing "${file} ${hash}\n")
  string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 hash "${listing}")
string(SUBSTRING ${hash} 0 12 hash)
set(PG_SITE_VERSION ${VERSION}-${hash})
set(PG_SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

if(ZIP)
  file(REMOVE ${ZIP})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${files} sw.js
                  WORKING_DIRECTORY ${SITE} COMMAND_ERROR_IS_FATAL ANY)
endif()
