# The browser build links the libraries that .ci/web-build compiles from Debian's source packages
# into one prefix. They stand in under the names the desktop's finders give, so the shared SDL2 and
# SQLite pieces link the same way on both.
set(KORVUN_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the browser (made by .ci/web-build)")
if(NOT KORVUN_WEB_PREFIX OR NOT EXISTS "${KORVUN_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "KORVUN_WEB_PREFIX ('${KORVUN_WEB_PREFIX}') is not a finished library prefix; "
                      "build with .ci/web-build, which makes one")
endif()

function(korvun_web_archives out)
  set(paths)
  foreach(name IN LISTS ARGN)
    set(path "${KORVUN_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "the web library prefix has no ${path}")
    endif()
    list(APPEND paths "${path}")
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

korvun_web_archives(KORVUN_WEB_SDL_ARCHIVES SDL2_ttf SDL2_image webp harfbuzz freetype png16 z SDL2)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KORVUN_WEB_PREFIX}/include;${KORVUN_WEB_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${KORVUN_WEB_SDL_ARCHIVES}")

korvun_web_archives(KORVUN_WEB_SQLITE_ARCHIVES sqlite3)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KORVUN_WEB_PREFIX}/include"
  INTERFACE_LINK_LIBRARIES "${KORVUN_WEB_SQLITE_ARCHIVES}")

# The store and the data reader catch what the libraries throw: exceptions stay on. (Debian's
# prebuilt system libraries carry emscripten's JavaScript exceptions, not wasm's own.)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
