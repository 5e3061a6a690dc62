# Run after the browser build links (cmake -DDIR=... -DTEMPLATE=... -P): writes DIR/sw.js with the
# files the page needs offline and a cache name made from their contents, so every build that
# changes one of them replaces the cache of the one before.
set(files index.html crema.js crema.wasm crema.data crema-works.webmanifest crema-works.svg)
set(hashes "")
set(CREMA_CACHED_FILES "'./'")
foreach(f IN LISTS files)
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "the page's file ${f} is not in ${DIR}")
  endif()
  file(SHA256 ${DIR}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND CREMA_CACHED_FILES ", '${f}'")
endforeach()
string(SHA256 id "${hashes}")
string(SUBSTRING ${id} 0 16 CREMA_BUILD_ID)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
