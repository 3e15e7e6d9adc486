#!/bin/sh
# The shipped binary validates its data and answers the driver protocol line by line.
set -eu
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --check-data
# A first launch as a player meets it: the intro, skipped once its skip button shows, then the notice.
out=$(printf 'advance 2.5\ntap intro.skip\nadvance 6\nstate\nbogus\nquit\n' | "$bin" --headless --data-dir "$dir" --seed 1)
echo "$out"
[ "$(echo "$out" | wc -l)" -eq 6 ]
echo "$out" | sed -n 1p | grep -q '"ok":true'
echo "$out" | sed -n 2p | grep -q '"hit":"intro.skip"'
echo "$out" | sed -n 4p | grep -q '"legalNotice"'
echo "$out" | sed -n 5p | grep -q '"ok":false'
