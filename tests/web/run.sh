#!/bin/sh
# Browser tests of the web build: tests/web/run.sh BUILD_WEB_DIR [KORVUN_BIN]
# BUILD_WEB_DIR is what the web build made; KORVUN_BIN, the desktop game, gives the menu
# screenshot to compare with. The npm packages come from the lock file into a cache
# (KORVUN_NPM_CACHE, default ~/.cache/korvun-web-tests), keyed by the lock's hash.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_WEB_DIR [KORVUN_BIN]" >&2
  exit 2
fi
KORVUN_BUILD_WEB=$(cd "$1" && pwd)
export KORVUN_BUILD_WEB
if [ $# -ge 2 ]; then
  KORVUN_BIN=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  export KORVUN_BIN
fi
if [ ! -f "$KORVUN_BUILD_WEB/index.html" ]; then
  echo "$KORVUN_BUILD_WEB has no index.html" >&2
  exit 2
fi

key=$(sha256sum "$here/package-lock.json" | cut -c1-16)
cache=${KORVUN_NPM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvun-web-tests}/$key
if [ ! -f "$cache/node_modules/playwright-core/package.json" ]; then
  rm -rf "$cache.tmp"
  mkdir -p "$cache.tmp"
  cp "$here/package.json" "$here/package-lock.json" "$cache.tmp/"
  (cd "$cache.tmp" && npm ci --ignore-scripts --no-audit --no-fund)
  rm -rf "$cache"
  mv "$cache.tmp" "$cache"
fi
NODE_PATH="$cache/node_modules${NODE_PATH:+:$NODE_PATH}"
export NODE_PATH

# One file at a time, each in its own node: each starts its own browsers and the machine is
# shared. Run directly, a file prints its figures as they come.
cd "$here"
failed=
for t in harness first-launch profile offline screenshot dungeon figures; do
  echo "== $t"
  node "test/$t.test.js" || failed="$failed $t"
done
if [ -n "$failed" ]; then
  echo "browser tests failed:$failed" >&2
  exit 1
fi
echo "browser tests passed"
