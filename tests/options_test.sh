#!/bin/sh
# Every option that takes a value refuses a bad one with one line naming it and exit status 2.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

# refuses OPTION... -- EXPECTED-TEXT
refuses() {
    want="$1"
    shift
    "$bin" "$@" </dev/null >"$dir/out" 2>"$dir/err"
    rc=$?
    if [ "$rc" -ne 2 ]; then
        echo "FAIL: korvun $* exited $rc, not 2"; cat "$dir/err"; fail=1; return
    fi
    if [ "$(wc -l <"$dir/err")" -ne 1 ] || ! grep -qF -- "$want" "$dir/err"; then
        echo "FAIL: korvun $*: wanted one line with '$want', got:"; cat "$dir/err"; fail=1; return
    fi
    echo "ok: korvun $* -> $(cat "$dir/err")"
}

refuses "--seed wants a whole number" --seed abc
refuses "--seed wants a whole number" --seed -1
refuses "--seed wants a whole number" --seed 18446744073709551616
refuses "--seed wants a whole number" --seed 12x
refuses "--seed wants a whole number" --seed ""
refuses "--seed wants a whole number" --seed " 7"
refuses "--seed wants a whole number" --seed +7
refuses "--seed needs a value" --seed
refuses "--scene wants 0" --scene x
refuses "--scene wants 0" --scene 2
refuses "--scene wants 0" --scene -1
refuses "--size wants WIDTHxHEIGHT" --size 400
refuses "--size wants WIDTHxHEIGHT" --size 0x600
refuses "--size wants WIDTHxHEIGHT" --size 400x600junk
refuses "--size wants WIDTHxHEIGHT" --size -400x600
refuses "--clock wants YYYY-MM-DDTHH:MM:SS" --headless --clock yesterday
refuses "--setting wants NAME=VALUE" --setting savedGames
refuses "--replay wants a file" --replay ""
refuses "cannot read $dir/none.replay" --replay "$dir/none.replay"
refuses "--record goes with --headless or --drive" --record "$dir/game.replay"
refuses "--setting wants NAME=VALUE" --setting =folder
refuses "--clock wants YYYY-MM-DDTHH:MM:SS" --headless --clock 2026-13-01T00:00:00
refuses "--data-dir wants a folder" --data-dir ""
refuses "--game-data wants a folder" --check-data --game-data ""
refuses "--data-dir needs a value" --headless --data-dir

# Good values start the game: the largest seed, and a seed that the driver reports as given.
out=$(printf 'state\nquit\n' | "$bin" --headless --data-dir "$dir/store" --seed 18446744073709551615 --scene 0 \
    --clock 2026-12-23T10:00:00 --size 360x640)
rc=$?
if [ "$rc" -ne 0 ] || ! echo "$out" | head -1 | grep -q '"seed":18446744073709551615'; then
    echo "FAIL: good values: exit $rc, $(echo "$out" | head -1 | cut -c1-200)"; fail=1
fi
exit $fail
