#!/bin/sh
# Writes the golden floors anew from the current generation. Run it only when floor generation
# changes on purpose, then read the diff before committing it.
#   tests/golden/rewrite-floors.sh [BUILD_DIR]   (default: build)
set -eu
build="${1:-build}"
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target unit_tests
KORVUN_REWRITE_GOLDEN=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    "$build/tests/unit_tests" --gtest_filter='Catalogue/GoldenFloorsTest.*' --gtest_brief=1
git -C "$here" diff --stat -- floors
