# Copies the page shell (web/) next to the browser build and writes sw.js with a version that
# is a hash of every cached file, so each different build gets a cache of its own.
# Run as: cmake -DSOURCE=<web folder> -DOUT=<build folder> -P web-shell.cmake
file(MAKE_DIRECTORY ${OUT}/icons)
foreach(f index.html manifest.webmanifest icons/icon-192.png icons/icon-512.png)
  configure_file(${SOURCE}/${f} ${OUT}/${f} COPYONLY)
endforeach()

set(cached index.html manifest.webmanifest icons/icon-192.png icons/icon-512.png korvun.js korvun.wasm korvun.data)
set(hashes "")
set(list "'./'")
foreach(f ${cached})
  if(NOT EXISTS ${OUT}/${f})
    message(FATAL_ERROR "web shell: ${OUT}/${f} is missing")
  endif()
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${f}:${h}\n")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 KORVUN_BUILD_VERSION)
set(KORVUN_CACHED_FILES "${list}")
configure_file(${SOURCE}/sw.js.in ${OUT}/sw.js @ONLY)
