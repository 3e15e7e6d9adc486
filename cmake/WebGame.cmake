# The browser build: the web platform, the app with its web program, the page around it, the
# packed data and the cut fonts, all in the build folder, which is then served as it is.

# The browser machine: frame callback, SQLite on IndexedDB, fetch, new-tab links, back key.
file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_library(korvun_platform_web STATIC ${WEB_PLATFORM_SOURCES})
target_link_libraries(korvun_platform_web PUBLIC korvun_engine korvun_platform_sdl korvun_platform_sqlite)
korvun_warnings(korvun_platform_web)

add_library(korvun_app STATIC ${KORVUN_APP_SOURCES})
target_link_libraries(korvun_app PUBLIC korvun_game korvun_platform_web)
korvun_warnings(korvun_app)

# Fonts cut to the characters the data and the sources use; the cut fails when one is missing.
find_program(KORVUN_PYTHON python3 HINTS /usr/bin NO_CMAKE_FIND_ROOT_PATH
             DOC "A python3 with fontTools (Debian's python3-fonttools)")
set(KORVUN_WEB_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(KORVUN_WEB_FONTS "${KORVUN_WEB_FONT_DIR}/DejaVuSans.ttf" "${KORVUN_WEB_FONT_DIR}/DejaVuSans-Bold.ttf"
                     "${KORVUN_WEB_FONT_DIR}/NotoColorEmoji.ttf")
file(GLOB_RECURSE KORVUN_FONT_INPUTS CONFIGURE_DEPENDS data/*.json src/engine/*.cpp src/engine/*.h
     src/game/*.cpp src/game/*.h src/app/*.cpp src/app/*.h)
add_custom_command(OUTPUT ${KORVUN_WEB_FONTS}
  COMMAND "${KORVUN_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/cut-fonts.py" --data "${CMAKE_SOURCE_DIR}/data"
          --sources "${CMAKE_SOURCE_DIR}/src/engine" --sources "${CMAKE_SOURCE_DIR}/src/game"
          --sources "${CMAKE_SOURCE_DIR}/src/app" --out "${KORVUN_WEB_FONT_DIR}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/cut-fonts.py" ${KORVUN_FONT_INPUTS}
  COMMENT "Cutting the fonts to the characters the game draws"
  VERBATIM)
add_custom_target(korvun_web_fonts DEPENDS ${KORVUN_WEB_FONTS})

# korvun.js, korvun.wasm and korvun.data beside the page.
if(NOT EXISTS "${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp")
  message(FATAL_ERROR "the browser build needs its program, src/app/WebMain.cpp")
endif()
add_executable(korvun src/app/WebMain.cpp)
target_link_libraries(korvun PRIVATE korvun_app)
korvun_warnings(korvun)
add_dependencies(korvun korvun_web_fonts)
file(GLOB_RECURSE KORVUN_DATA_FILES CONFIGURE_DEPENDS data/*)
set_target_properties(korvun PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
                                        LINK_DEPENDS "${KORVUN_DATA_FILES};${KORVUN_WEB_FONTS}")
target_link_options(korvun PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # SDL 2.26's audio calls these from JavaScript; nothing else pulls them in.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]"
  -lidbfs.js
  # The page's script and the browser tests call the driver (see WebDriverExport.h).
  -sEXPORTED_RUNTIME_METHODS=[\"cwrap\",\"ccall\",\"UTF8ToString\"]
  # The data is downloaded beside the wasm and unpacked into the file system before main.
  "SHELL:--preload-file \"${CMAKE_SOURCE_DIR}/data@/data\""
  "SHELL:--exclude-file \"*.md\""
  "SHELL:--preload-file \"${KORVUN_WEB_FONT_DIR}@/fonts\"")

# The page, its manifest and icons are copied; the service worker gets the list of the build's
# files and a version made from their contents, so each new build is a new offline copy.
file(GLOB_RECURSE KORVUN_PAGE_SOURCES CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/web"
     web/index.html web/manifest.webmanifest web/icons/*)
set(KORVUN_PAGE_FILES)
foreach(f IN LISTS KORVUN_PAGE_SOURCES)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${f}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${CMAKE_BINARY_DIR}/${f}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}" VERBATIM)
  list(APPEND KORVUN_PAGE_FILES "${CMAKE_BINARY_DIR}/${f}")
endforeach()
if(EXISTS "${CMAKE_SOURCE_DIR}/web/sw.js.in")
  # One argument on the command line: the script splits it at '|'.
  list(JOIN KORVUN_PAGE_SOURCES "|" KORVUN_OFFLINE_FILES)
  string(APPEND KORVUN_OFFLINE_FILES "|korvun.js|korvun.wasm|korvun.data")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
    COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in
            "-DFILES=${KORVUN_OFFLINE_FILES}"
            -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    DEPENDS korvun ${KORVUN_PAGE_FILES} "${CMAKE_SOURCE_DIR}/web/sw.js.in" "${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake"
    COMMENT "Listing the build's files for the offline copy"
    VERBATIM)
  list(APPEND KORVUN_PAGE_FILES "${CMAKE_BINARY_DIR}/sw.js")
endif()
add_custom_target(korvun_page ALL DEPENDS ${KORVUN_PAGE_FILES})
