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

# The unit and game tests, compiled to wasm and run under node with the machine's own file system
# (the golden floors, the include rule and the game's data are files of the source tree; the game
# tests' stores are real folders). GoogleTest comes from the same library prefix.
if(KORVUN_TESTS)
  find_package(GTest REQUIRED)
  enable_testing()
  # The code is optimised as the game's; the link's own optimiser runs lightly (-O1), as at the
  # game's level it took longer than the tests themselves.
  set(KORVUN_NODE_TEST_LINK -O1 -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  file(GLOB KORVUN_WEB_UNIT_SOURCES CONFIGURE_DEPENDS tests/unit/*.cpp)
  add_executable(unit_tests ${KORVUN_WEB_UNIT_SOURCES} tests/support/NullPlatformInit.cpp)
  target_link_libraries(unit_tests PRIVATE korvun_game korvun_platform_null GTest::gtest_main)
  target_include_directories(unit_tests PRIVATE tests/support)
  target_compile_definitions(unit_tests PRIVATE KORVUN_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden"
                                                KORVUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  korvun_warnings(unit_tests)
  target_link_options(unit_tests PRIVATE ${KORVUN_NODE_TEST_LINK})
  find_program(KORVUN_NODE node NO_CMAKE_FIND_ROOT_PATH)
  # node's own fetch would stand in for emscripten's file reading.
  add_test(NAME unit_tests COMMAND "${KORVUN_NODE}" --no-experimental-fetch $<TARGET_FILE:unit_tests>)

  # The whole game, headless through the app and its driver: the shared SDL2 and SQLite pieces,
  # the cut fonts, web requests and links in memory (tests/support/NodePlatformInit.cpp).
  file(GLOB KORVUN_WEB_GAME_TEST_SOURCES CONFIGURE_DEPENDS tests/game/*.cpp)
  add_executable(game_tests ${KORVUN_WEB_GAME_TEST_SOURCES} ${KORVUN_APP_SOURCES}
                            tests/support/NodePlatformInit.cpp src/platform/desktop/FolderSavedGames.cpp)
  target_link_libraries(game_tests PRIVATE korvun_game korvun_platform_sdl korvun_platform_sqlite
                                           korvun_platform_null GTest::gtest_main)
  target_include_directories(game_tests PRIVATE tests/support)
  target_compile_definitions(game_tests PRIVATE KORVUN_TEST_FONT_DIR="${KORVUN_WEB_FONT_DIR}")
  korvun_warnings(game_tests)
  add_dependencies(game_tests korvun_web_fonts)
  target_link_options(game_tests PRIVATE ${KORVUN_NODE_TEST_LINK})
  add_test(NAME game_tests COMMAND "${KORVUN_NODE}" --no-experimental-fetch $<TARGET_FILE:game_tests>)
endif()
