# The browser build's own targets, for the top-level CMakeLists to include when EMSCRIPTEN is
# set, after it has defined korvun_engine, korvun_game, korvun_platform_sdl and
# korvun_platform_sqlite (against the emscripten builds of SDL2, SDL2_ttf, SDL2_image and
# SQLite) and KORVUN_APP_SOURCES.
#
#   korvun_platform_web  the browser platform (src/platform/web)
#   korvun               the game: korvun.js, korvun.wasm and korvun.data (the game data at
#                        /data and the cut fonts at /fonts), beside the page shell of web/
#                        (index.html, manifest.webmanifest, icons/, sw.js)
#
# Set KORVUN_WEB_FONT_DIR to the folder of the cut fonts (DejaVuSans.ttf, DejaVuSans-Bold.ttf,
# NotoColorEmoji.ttf; see WebAssets.cpp) and, if wanted, KORVUN_WEB_OUT to where the page goes
# (default: the build folder).

set(KORVUN_WEB_FONT_DIR "" CACHE PATH "Folder of the fonts packed into the browser build")
set(KORVUN_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where the browser build's page is written")
if(NOT KORVUN_WEB_FONT_DIR)
  message(FATAL_ERROR "KORVUN_WEB_FONT_DIR must name the folder of the cut fonts")
endif()

file(GLOB KORVUN_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(korvun_platform_web STATIC ${KORVUN_WEB_PLATFORM_SOURCES})
target_link_libraries(korvun_platform_web PUBLIC korvun_engine korvun_platform_sdl korvun_platform_sqlite)
korvun_warnings(korvun_platform_web)

add_executable(korvun ${KORVUN_APP_SOURCES} ${PROJECT_SOURCE_DIR}/src/app/WebMain.cpp)
target_link_libraries(korvun PRIVATE korvun_game korvun_platform_web)
korvun_warnings(korvun)
set_target_properties(korvun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${KORVUN_WEB_OUT}")

# The packed files: a change to any of them relinks, which repacks korvun.data.
file(GLOB_RECURSE KORVUN_WEB_PACKED CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.json ${KORVUN_WEB_FONT_DIR}/*)
set_property(TARGET korvun APPEND PROPERTY LINK_DEPENDS ${KORVUN_WEB_PACKED})

file(WRITE "${CMAKE_BINARY_DIR}/korvun-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(korvun PRIVATE
  # The browser calls the frame function; the heap grows as the picture caches fill.
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  # SDL 2.26's Web Audio back end calls these from its JavaScript (the list is read from a file:
  # make would mangle the dollars on the command line).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/korvun-library-funcs.json"
  # The page's script (and the browser tests) call the driver through cwrap.
  "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\",\"_korvun_drive\",\"_korvun_layout\",\"_korvun_started\"]"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"ccall\",\"cwrap\"]"
  # The store's folder lives in IndexedDB.
  "SHELL:-s FORCE_FILESYSTEM=1"
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${KORVUN_WEB_FONT_DIR}@/fonts"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/data/README.md")
# Only the pictures the data names (see cmake/Art.cmake), beside the data.
if(KORVUN_HAVE_ART)
  add_dependencies(korvun korvun_art)
  target_link_options(korvun PRIVATE "SHELL:--preload-file ${KORVUN_ART_DIR}@/data/art")
  set_property(TARGET korvun APPEND PROPERTY LINK_DEPENDS "${KORVUN_ART_DIR}/files.txt")
endif()

# The page shell beside the script; sw.js gets the build's version and file list.
add_custom_command(TARGET korvun POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DOUT=${KORVUN_WEB_OUT}
          -P ${PROJECT_SOURCE_DIR}/cmake/web-shell.cmake
  VERBATIM)
