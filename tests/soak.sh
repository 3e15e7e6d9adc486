#!/usr/bin/env bash
# The soak: headless games play FLOORS floors in all, one game per seed (several heroes each,
# boosted through the store so they go deep), with the scripted player of the driver's
# `play-through`. Fails on a sanitizer report, a game that stops answering, a dungeon the player
# cannot finish, or (with --rss, for a Release build) resident memory after the last floor more
# than 5 % above its value after the 100th.
#   tests/soak.sh FLOORS BINARY [--rss] [SEED...]     (default seeds 1 2 3)
#   KORVUN_SOAK_JOBS=3 plays that many seeds at once (default 1)
set -euo pipefail
floors=${1:?FLOORS}
bin=${2:?BINARY}
shift 2
rss_check=0
if [ "${1:-}" = --rss ]; then rss_check=1; shift; fi
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
per_seed=$(((floors + ${#seeds[@]} - 1) / ${#seeds[@]}))
work=$(mktemp -d "${TMPDIR:-/tmp}/korvun-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | head -1 | cut -d: -f2- | tr -d '"'; }

soak_one() {
    local seed=$1 dir="$work/$1" reply
    mkdir -p "$dir"
    coproc GAME { exec "$bin" --headless --data-dir "$dir/store" --seed "$seed" --clock 2026-12-23T10:00:00 2>"$dir/stderr"; }
    local pid=$GAME_PID
    ask() {
        echo "$1" >&"${GAME[1]}"
        if ! IFS= read -r -t 600 reply <&"${GAME[0]}"; then
            echo "soak seed $seed: no answer to '$1'" >&2
            tail -40 "$dir/stderr" >&2
            return 1
        fi
    }
    # A player who knows the game; every hero freed and strong enough to go deep.
    local setup=("store-set-int LegalNoticeShown 1" "store-set-int IntroPlayed 1"
        "store-set-string TutorialStates 001001001001001001001001001001001001")
    for h in 1 2 3 4; do
        setup+=("store-set-int UnlockedCharacter$h 1" "store-set-int HP$h 4000" "store-set-int STR$h 400")
    done
    for c in "${setup[@]}"; do ask "$c"; done
    ask quit
    wait "$pid" || true
    coproc GAME { exec "$bin" --headless --data-dir "$dir/store" --seed "$seed" --clock 2026-12-23T10:00:00 2>"$dir/stderr"; }
    pid=$GAME_PID
    ask "advance 5"
    local played=0 dungeons=0 deaths=0 hero=0 rss100="" rss_end="" started=$SECONDS
    # Back on the main menu: what the game puts over it (a request to rate it, a reward) is closed
    # by its close button, else by the back key.
    to_menu() {
        local tries close
        for tries in 1 2 3 4 5 6 7 8; do
            ask buttons
            grep -q '"id":"menu.play"' <<<"$reply" && return 0
            close=$(grep -o '"id":"[^"]*close[^"]*"' <<<"$reply" | head -1 | cut -d'"' -f4 || true)
            if [ -n "$close" ]; then ask "tap $close"; else ask "key back"; fi
            ask "advance 1"
        done
        echo "soak seed $seed: the main menu does not come back: $reply" >&2
        return 1
    }
    while [ "$played" -lt "$per_seed" ]; do
        hero=$((hero % 4 + 1))
        to_menu
        ask "tap hero.select.$hero"
        ask "advance 1"
        to_menu
        ask "tap menu.play"
        ask "advance 0.5"
        ask buttons
        # The deepest dungeon this hero may enter.
        local dungeon
        dungeon=$(grep -o '"id":"select\.dungeon\.[0-9]*"' <<<"$reply" | grep -o '[0-9]*' | sort -n | tail -1 || true)
        if [ -z "$dungeon" ]; then echo "soak seed $seed: no dungeon to select: $reply" >&2; return 1; fi
        ask "tap select.dungeon.$dungeon"
        ask "advance 1"
        ask "play-through 20000"
        local seen left died
        seen=$(field floorsSeen "$reply")
        left=$(field left "$reply")
        died=$(field died "$reply")
        if [ "$left" != true ]; then echo "soak seed $seed: hero $hero in dungeon $dungeon did not get out: $reply" >&2; return 1; fi
        [ "$died" = true ] && deaths=$((deaths + 1))
        played=$((played + seen))
        dungeons=$((dungeons + 1))
        ask "advance 1"
        if [ -z "$rss100" ] && [ "$played" -ge 100 ]; then rss100=$(rss_kb "$pid"); fi
    done
    rss_end=$(rss_kb "$pid")
    ask quit
    local status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ] || grep -qE 'Sanitizer|runtime error' "$dir/stderr"; then
        echo "soak seed $seed: the game ended with status $status" >&2
        grep -E -A30 'Sanitizer|runtime error' "$dir/stderr" | head -80 >&2
        return 1
    fi
    local memory="RSS $rss_end kB after $played floors"
    [ -n "$rss100" ] && memory="RSS $rss100 kB after 100 floors, $rss_end kB after $played"
    echo "soak seed $seed: $played floors in $dungeons dungeons ($deaths deaths), $((SECONDS - started))s; $memory"
    if [ "$rss_check" = 1 ] && [ -n "$rss100" ] && [ "$rss_end" -gt $((rss100 * 105 / 100)) ]; then
        echo "soak seed $seed: resident memory grew more than 5 % ($rss100 -> $rss_end kB)" >&2
        return 1
    fi
}

started=$SECONDS
jobs=${KORVUN_SOAK_JOBS:-1}
failed=0
pids=()
for seed in "${seeds[@]}"; do
    soak_one "$seed" >"$work/$seed.out" 2>&1 &
    pids+=("$!")
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
cat "$work"/*.out
echo "soak: ${#seeds[@]} seeds, at least $floors floors, $jobs at a time, $((SECONDS - started))s"
exit $failed
