#!/bin/sh
# The shipped binary validates its data and answers the driver protocol line by line.
set -eu
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin" --check-data
out=$(printf 'advance 5\nstate\nbogus\nquit\n' | "$bin" --headless --data-dir "$dir" --seed 1)
echo "$out"
[ "$(echo "$out" | wc -l)" -eq 4 ]
echo "$out" | sed -n 1p | grep -q '"ok":true'
echo "$out" | sed -n 2p | grep -q '"legalNotice"'
echo "$out" | sed -n 3p | grep -q '"ok":false'
