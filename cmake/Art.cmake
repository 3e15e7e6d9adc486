# The pictures of data/art.json, taken from the art cache that .ci/install-deps fills (one folder
# per lock file hash) into ${KORVUN_ART_DIR}: emoji WebP files as they are, each game icon as an
# .svg file, and files.txt listing them. Without the cache the build goes on and the game draws
# with the emoji font.
file(SHA256 "${PROJECT_SOURCE_DIR}/tools/art/package-lock.json" _korvun_lock_hash)
string(SUBSTRING "${_korvun_lock_hash}" 0 16 _korvun_lock_hash)
if(DEFINED ENV{KORVUN_ART_CACHE})
  set(_korvun_art_root "$ENV{KORVUN_ART_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_korvun_art_root "$ENV{XDG_CACHE_HOME}/korvun-art")
else()
  set(_korvun_art_root "$ENV{HOME}/.cache/korvun-art")
endif()
set(KORVUN_ART_PACKAGES "${_korvun_art_root}/${_korvun_lock_hash}/node_modules" CACHE PATH
    "The fetched picture sets (node_modules of tools/art)")
set(KORVUN_ART_DIR "${CMAKE_BINARY_DIR}/art")

if(EXISTS "${KORVUN_ART_PACKAGES}/@lobehub/fluent-emoji-3d/assets" AND
   EXISTS "${KORVUN_ART_PACKAGES}/@iconify-json/game-icons/icons.json")
  set(KORVUN_HAVE_ART ON)
  add_custom_command(OUTPUT "${KORVUN_ART_DIR}/files.txt"
    COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${PROJECT_SOURCE_DIR}/data/art.json -DPACKAGES=${KORVUN_ART_PACKAGES}
            -DOUT=${KORVUN_ART_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/art-extract.cmake
    DEPENDS "${PROJECT_SOURCE_DIR}/data/art.json" "${PROJECT_SOURCE_DIR}/cmake/art-extract.cmake"
    COMMENT "Taking the pictures data/art.json names from ${KORVUN_ART_PACKAGES}"
    VERBATIM)
  add_custom_target(korvun_art ALL DEPENDS "${KORVUN_ART_DIR}/files.txt")
else()
  set(KORVUN_HAVE_ART OFF)
  message(STATUS "No art in ${KORVUN_ART_PACKAGES} (.ci/install-deps fetches it): the game draws with the emoji font")
endif()
