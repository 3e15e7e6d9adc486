#!/usr/bin/env bash
# Start-up of the headless game: milliseconds from launch to its first answer, and the peak
# resident memory of a run that answers one command and quits; RUNS launches, median and max.
# usage: bench/measure_start.sh [path/to/korvun]   env: RUNS (20), GAME_CPU (pins the game; none)
set -euo pipefail
BIN=${1:-/tmp/benchbuild/korvun}
RUNS=${RUNS:-20}
PIN=()
[[ -n ${GAME_CPU:-} ]] && PIN=(taskset -c "$GAME_CPU")
[[ -x $BIN ]] || { echo "no korvun binary at $BIN" >&2; exit 2; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
WORK=$(mktemp -d /tmp/korvun-start-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
printf 'store-set-int IntroPlayed 1\nquit\n' | "$BIN" --headless --data-dir "$WORK/store" >/dev/null

echo "binary: $BIN"
ms=() kb=()
for i in $(seq 0 "$RUNS"); do
    start=$EPOCHREALTIME
    # The first answer is read as soon as it comes; quit then ends the run.
    first=$({ printf 'quit\n'; } | "${PIN[@]}" /usr/bin/time -f '%M' -o "$WORK/rss" "$BIN" --headless --data-dir "$WORK/store" |
        { read -r _; echo "$EPOCHREALTIME"; cat >/dev/null; })
    ((i == 0)) && continue  # the first launch warms the page cache
    ms+=("$(awk -v a="$start" -v b="$first" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
    kb+=("$(<"$WORK/rss")")
done
summary() {
    sort -n | awk -v what="$1" -v unit="$2" -v div="$3" '
        { v[NR] = $1 / div }
        END {
            med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%s: median %.1f %s, max %.1f %s over %d runs\n", what, med, unit, v[NR], unit, NR
        }'
}
printf '%s\n' "${ms[@]}" | summary "launch to first answer" ms 1
printf '%s\n' "${kb[@]}" | summary "peak resident memory" MB 1024
echo "shared libraries mapped at start: $(printf 'quit\n' | LD_DEBUG=libs "$BIN" --headless --data-dir "$WORK/store" 2>&1 >/dev/null | grep -c 'calling init:' || true)"
