#!/bin/sh
# The shipped binary validates its data and answers the driver protocol line by line.
set -eu
bin="$1"
data="$2"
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

# A wrongly typed field: the check names file and path and exits 2; so does a start, on
# standard error, before it plays.
cp -r "$data" "$dir/data"
sed 's/"starrySky": false/"starrySky": "yes"/' "$data/catalogues/areas.json" > "$dir/data/catalogues/areas.json"
status=0
out=$("$bin" --check-data --game-data "$dir/data") || status=$?
echo "$out"
[ "$status" -eq 2 ]
echo "$out" | grep -qF "$dir/data/catalogues/areas.json: areas[0].starrySky: expected true or false"
status=0
err=$(echo quit | "$bin" --headless --game-data "$dir/data" --data-dir "$dir/store" 2>&1 >/dev/null) || status=$?
echo "$err"
[ "$status" -eq 2 ]
echo "$err" | grep -qF "$dir/data/catalogues/areas.json: areas[0].starrySky"

# An empty catalogue: the check fails, and a start refuses with the same line rather than abort.
: > "$dir/data/catalogues/areas.json"
for run in check start; do
    status=0
    if [ "$run" = check ]; then
        err=$("$bin" --check-data --game-data "$dir/data" 2>&1) || status=$?
    else
        err=$(echo quit | "$bin" --headless --game-data "$dir/data" --data-dir "$dir/store" 2>&1 >/dev/null) || status=$?
    fi
    echo "$err"
    [ "$status" -eq 2 ]
    echo "$err" | grep -qF "$dir/data/catalogues/areas.json: not valid JSON"
done
