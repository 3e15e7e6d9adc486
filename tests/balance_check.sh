#!/bin/sh
# The longer balance check: the careful spender's first try at dungeon 1 of every hero over many
# seeds (at least 95 in 100 must clear it). Prints the table and fails when the rule breaks.
# Usage: tests/balance_check.sh BUILD/korvun [GAMES]
set -eu
bin="$1"
games="${2:-50}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
rc=0
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$bin" --simulate --hero all --players spender --games "$games" --runs 1 \
    --jobs "$jobs" --report "$dir/report.json" --fail-on-balance >"$dir/summary" || rc=$?
cat "$dir/summary"
# One line per hero: the share of games that cleared dungeon 1 at the first try.
awk '/"balance"/ { b = 1 } b && /"games"/ { g = $2 } b && /"hero"/ { h = $2 }
     b && /"measured"/ { print "hero " h " first try " $2 " of " g " games" }' "$dir/report.json" | tr -d ','
grep -c '"dungeon": 1,' "$dir/report.json" >/dev/null || { echo "balance check: no dungeon 1 in the report"; exit 1; }
if [ "$rc" -ne 0 ]; then
    echo "balance check failed (status $rc)"
    exit 1
fi
echo "balance check: dungeon 1 cleared at the first try by at least 95 % for every hero"
