# The browser build's game: the fonts cut to what the game draws, then the web platform, the
# program and the page (cmake/web.cmake), all written to the build folder, which is served as is.

# The cut fails, naming the text's file and field, when a text or picture needs a character the
# font lacks.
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

include(cmake/web.cmake)
# The fonts are cut before the link packs them; a new cut repacks.
add_dependencies(korvun korvun_web_fonts)
set_property(TARGET korvun APPEND PROPERTY LINK_DEPENDS ${KORVUN_WEB_FONTS})

# The unit tests, compiled to wasm and run under node with the machine's own file system (the
# golden floors and the include rule read files of the source tree). GoogleTest comes from the
# same library prefix.
if(KORVUN_TESTS)
  find_package(GTest REQUIRED)
  enable_testing()
  file(GLOB KORVUN_WEB_UNIT_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
  add_executable(unit_tests ${KORVUN_WEB_UNIT_SOURCES} tests/support/NullPlatformInit.cpp)
  target_link_libraries(unit_tests PRIVATE korvun_game korvun_platform_null GTest::gtest_main)
  target_include_directories(unit_tests PRIVATE tests/support)
  target_compile_definitions(unit_tests PRIVATE KORVUN_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden"
                                                KORVUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  korvun_warnings(unit_tests)
  target_link_options(unit_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  find_program(KORVUN_NODE node NO_CMAKE_FIND_ROOT_PATH)
  # node's own fetch would stand in for emscripten's file reading.
  add_test(NAME unit_tests COMMAND "${KORVUN_NODE}" --no-experimental-fetch $<TARGET_FILE:unit_tests>)
endif()
