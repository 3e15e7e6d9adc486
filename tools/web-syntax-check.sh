#!/bin/sh
# Compiles (syntax only) every source the browser build uses with emscripten's clang and libc++,
# warnings as errors, so that code the desktop's g++ accepts but the web build rejects shows up
# at once. Usage: tools/web-syntax-check.sh [-j N] [file ...]   (default: all such files)
# Environment: EMXX (default em++), EXTRA_FLAGS (added to every compile).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
: "${EMXX:=em++}"
: "${NODE_PATH:=/usr/share/nodejs}"
export EMXX NODE_PATH

# One file, called by the loop below through xargs.
if [ "${1:-}" = "--one" ]; then
    f=$3
    case "$f" in *.h) lang="-x c++-header" ;; *) lang="" ;; esac
    out="$2/$(echo "$f" | tr / _).log"
    # shellcheck disable=SC2086
    if $EMXX $lang -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
        -Isrc -Itests/support -I"$2/include" \
        -DKORVUN_SOURCE_DATA_DIR='"/data"' -DKORVUN_INSTALL_DATA_REL='"share/korvun"' \
        -DKORVUN_GOLDEN_DIR='"/golden"' -DKORVUN_SOURCE_DIR='"/src"' ${EXTRA_FLAGS:-} \
        "$f" >"$out" 2>&1; then
        rm -f "$out"
    else
        echo "FAIL $f"
    fi
    exit 0
fi

jobs=8
if [ "${1:-}" = "-j" ]; then jobs=$2; shift 2; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only the third-party headers we need, never all of /usr/include (glibc's headers would shadow
# emscripten's own).
mkdir "$work/include"
for d in nlohmann gtest gmock; do
    if [ -d "/usr/include/$d" ]; then ln -s "/usr/include/$d" "$work/include/$d"
    else echo "missing /usr/include/$d" >&2; exit 2; fi
done

# SDL2's headers (the app and the game tests see the SDL back end): those built for emscripten
# by .ci/web-build when its cache has them, else Debian's with the desktop's configuration,
# which is enough for a syntax check.
sdl=${SDL2_INCLUDE:-}
if [ -z "$sdl" ]; then
    for d in "${KORVUN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvun-web}"/prefix-*/include; do
        if [ -f "$d/SDL2/SDL.h" ]; then sdl=$d; fi
    done
fi
if [ -n "$sdl" ]; then
    ln -s "$sdl/SDL2" "$work/include/SDL2"
elif [ -f /usr/include/SDL2/SDL.h ]; then
    mkdir "$work/include/SDL2"
    for h in /usr/include/SDL2/*.h /usr/include/*/SDL2/_real_SDL_config.h; do
        if [ -f "$h" ]; then ln -sf "$h" "$work/include/SDL2/"; fi
    done
fi

cd "$top"
if [ "$#" -eq 0 ]; then
    # main.cpp and the desktop test support stay desktop-only.
    set -- $( (find src/engine src/game src/platform/null tests/unit tests/game tests/support \
                   -name '*.cpp' -o -name '*.h'
               ls src/app/*.h src/app/Driver.cpp src/app/App.cpp src/app/PlayStrategy.cpp \
                  src/app/DataCheck.cpp) | grep -v '^tests/support/DesktopPlatformInit.cpp$' | sort)
fi

printf '%s\n' "$@" | xargs -P "$jobs" -n 1 sh "$0" --one "$work" > "$work/failed"
if [ -s "$work/failed" ]; then
    for l in "$work"/*.log; do cat "$l"; echo; done
    sort "$work/failed"
    echo "$(wc -l < "$work/failed") of $# files fail the web syntax check" >&2
    exit 1
fi
echo "all $# files pass the web syntax check"
