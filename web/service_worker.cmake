# Writes the service worker with the build's fingerprint (a hash of the page's files), so a
# changed build is a new worker version. Run with -DDIR=<app dir> -DTEMPLATE=... (cmake -P).
set(all "")
foreach(f firetown.html firetown.js firetown.wasm firetown.data manifest.webmanifest icon-192.png icon-512.png)
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "${DIR}/${f} is missing")
  endif()
  file(SHA256 ${DIR}/${f} h)
  string(APPEND all "${h}")
endforeach()
string(SHA256 FIRETOWN_BUILD_ID "${all}")
string(SUBSTRING "${FIRETOWN_BUILD_ID}" 0 16 FIRETOWN_BUILD_ID)
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)
