#!/usr/bin/env bash
# Window figures under Xvfb with SDL's software renderer:
#  (a) process start to first frame, 10 runs, median and max
#  (b) peak and current resident memory at the main menu
#  (c) CPU used per 10 s while the main menu idles
#  (d) CPU used per 10 s while a dungeon floor idles (nothing tapped; the hero breathes)
# plus, for reference, the headless driver's peak RSS after "advance 6".
# usage: bench/measure_window.sh [path/to/korvun]   (default: /tmp/benchbuild/korvun)
# env: RUNS (10), WARMUP (1 uncounted launch first, so a cold page cache shows apart), SETTLE, IDLE,
#      GAME_CPU (2) and XVFB_CPU (3): the cores the game and the X server are pinned to, apart so
#      neither's work shows as the other's wait; CPUS (e.g. 0,1) pins both to those cores instead,
#      as on a 2-core machine; NOPIN=1 pins nothing. SDL_AUDIODRIVER (dummy unless given).
set -euo pipefail

BIN=${1:-${KORVUN_BIN:-/tmp/benchbuild/korvun}}
RUNS=${RUNS:-10}
SETTLE=${SETTLE:-8}   # seconds until the main menu is up (it shows after ~4 s)
IDLE=${IDLE:-10}      # seconds of idle CPU sampled
WARMUP=${WARMUP:-1}
PIN=(taskset -c "${GAME_CPU:-2}")
XPIN=(taskset -c "${XVFB_CPU:-3}")
[[ -n ${CPUS:-} ]] && PIN=(taskset -c "$CPUS") && XPIN=("${PIN[@]}")
[[ -n ${NOPIN:-} ]] && PIN=() && XPIN=()
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
[[ -x $BIN ]] || { echo "no korvun binary at $BIN" >&2; exit 2; }

if ! command -v Xvfb >/dev/null; then
    apt-get update -qq && apt-get install -y -qq xvfb >/dev/null
fi

WORK=$(mktemp -d /tmp/korvun-window-XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null || true
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own, so nothing else drawing there skews the figures; another
# server may take a free-looking number first, so a server that dies means try the next.
DISP=""
for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    "${XPIN[@]}" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$XVFB_PID" 2>/dev/null && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.2
    if kill -0 "$XVFB_PID" 2>/dev/null; then
        DISP=":$n"
        break
    fi
    XVFB_PID=""
done
[[ -n $DISP ]] || { echo "could not start Xvfb" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=$DISP
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_VIDEODRIVER=x11

TCK=$(getconf CLK_TCK)

# A fresh store whose first-launch intro counts as seen, so the game goes straight to its menu.
fresh_store() {
    mkdir -p "$1"
    printf 'store-set-int IntroPlayed 1\nquit\n' | "$BIN" --headless --data-dir "$1" >/dev/null
}

# Starts the game in a window with a fresh store; sets GAME_PID, writes the start time to $1.start.
launch() {
    local tag=$1 store="$WORK/store-$1"
    fresh_store "$store"
    # The timestamp is taken in the very process that then becomes the game.
    "${PIN[@]}" bash -c 'date +%s%N >"$0"; exec env KORVUN_REPORT_STARTUP=1 "$@"' \
        "$WORK/$tag.start" "$BIN" --data-dir "$store" 2>"$WORK/$tag.err" >/dev/null &
    GAME_PID=$!
}

stop_game() {
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
}

# utime + stime in clock ticks, read after the command name (which may hold spaces).
cpu_ticks() {
    local stat rest
    stat=$(<"/proc/$1/stat")
    rest=${stat##*) }
    # fields after ')' start at field 3 (state); utime is 14, stime 15
    awk '{print $12 + $13}' <<<"$rest"
}

# Nanoseconds on CPU over all threads, finer than the clock ticks above.
cpu_ns() {
    local sum=0 t v
    for t in /proc/"$1"/task/*/schedstat; do
        read -r v _ <"$t" 2>/dev/null || continue
        sum=$((sum + v))
    done
    echo "$sum"
}

echo "binary: $BIN"
echo "display: $DISPLAY  SDL_RENDER_DRIVER=$SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION=$SDL_FRAMEBUFFER_ACCELERATION SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
echo "pinned: game ${PIN[*]:-no}, Xvfb ${XPIN[*]:-no}"
echo

# Prints the milliseconds from the recorded start to the reported first frame, or nothing.
first_frame_ms() {
    local tag=$1 line=""
    launch "$tag"
    for _ in $(seq 100); do
        line=$(grep -m1 'korvun first frame at' "$WORK/$tag.err" 2>/dev/null || true)
        [[ -n $line ]] && break
        sleep 0.05
    done
    stop_game
    [[ -n $line ]] || { cat "$WORK/$tag.err" >&2; return 0; }
    awk -v a="${line##* }" -v b="$(<"$WORK/$tag.start")" 'BEGIN { printf "%.1f", (a - b) / 1e6 }'
}

# Samples the game's and Xvfb's CPU over IDLE seconds; $1 names the target.
idle_cpu() {
    local c0 n0 x0 c1 n1 x1
    c0=$(cpu_ticks "$GAME_PID")
    n0=$(cpu_ns "$GAME_PID")
    x0=$(cpu_ticks "$XVFB_PID")
    sleep "$IDLE"
    c1=$(cpu_ticks "$GAME_PID")
    n1=$(cpu_ns "$GAME_PID")
    x1=$(cpu_ticks "$XVFB_PID")
    awk -v d=$((c1 - c0)) -v t="$TCK" -v s="$IDLE" -v goal="$1" 'BEGIN {
        cpu = d / t * 10 / s
        printf "  idle CPU: %.2f s per 10 s = %.1f%% of one core (target: %s)\n", cpu, cpu * 10, goal }'
    awk -v d=$((n1 - n0)) -v s="$IDLE" 'BEGIN {
        cpu = d / 1e9 * 10 / s
        printf "    (scheduler clock: %.3f s per 10 s = %.2f%% of one core)\n", cpu, cpu * 10 }'
    awk -v d=$((x1 - x0)) -v t="$TCK" -v s="$IDLE" 'BEGIN {
        cpu = d / t * 10 / s
        printf "    (Xvfb meanwhile: %.2f s per 10 s)\n", cpu }'
}

echo "(a) process start to first frame, $RUNS runs"
if ((WARMUP)); then
    echo "  warm-up (not counted): $(first_frame_ms warmup) ms"
fi
times=()
for i in $(seq "$RUNS"); do
    ms=$(first_frame_ms "run$i")
    if [[ -z $ms ]]; then
        echo "  run $i: no first frame within 5 s"
        continue
    fi
    times+=("$ms")
    echo "  run $i: $ms ms"
done
if ((${#times[@]})); then
    printf '%s\n' "${times[@]}" | sort -n | awk '
        { v[NR] = $1 }
        END {
            med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "  first frame: median %.1f ms, max %.1f ms over %d runs (target: within 150 ms)\n", med, v[NR], NR
        }'
fi
echo

echo "(b)+(c) main menu after ${SETTLE} s, then ${IDLE} s idle"
launch menu
sleep "$SETTLE"
if ! kill -0 "$GAME_PID" 2>/dev/null; then
    echo "  the game exited early:"; cat "$WORK/menu.err"; exit 1
fi
hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$GAME_PID/status")
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$GAME_PID/status")
awk -v h="$hwm" -v r="$rss" 'BEGIN { printf "  memory: VmHWM %.1f MB (%d kB), VmRSS %.1f MB (%d kB) (target: under 70 MB)\n", h / 1024, h, r / 1024, r }'
grep -E '^(RssAnon|RssFile|RssShmem)' "/proc/$GAME_PID/status" | sed 's/^/    /'
# More than one thread here would mean a GL framebuffer (llvmpipe) crept in.
echo "  threads: $(ls /proc/$GAME_PID/task | wc -l) ($(sort /proc/$GAME_PID/task/*/comm | uniq -c | awk '{print $2 " x" $1}' | paste -sd, -))"
idle_cpu "under 0.1 s"
stop_game
echo

echo "(d) dungeon 1 of hero 1 entered, left ${DUNGEON_SETTLE:=4} s, then ${IDLE} s idle"
store="$WORK/store-dungeon"
mkdir -p "$store"
printf 'store-set-int IntroPlayed 1\nstore-set-int LegalNoticeShown 1\nstore-set-string TutorialStates 001001001001001001001001001001001001\nquit\n' |
    "$BIN" --headless --data-dir "$store" >/dev/null
mkfifo "$WORK/drive.in"
# The driver walks into the dungeon, then runs the real window loop, as a player's launch does.
"${PIN[@]}" "$BIN" --drive --data-dir "$store" <"$WORK/drive.in" >"$WORK/drive.out" 2>"$WORK/drive.err" &
GAME_PID=$!
exec 3>"$WORK/drive.in"
printf 'advance 5\ntap menu.play\nadvance 0.5\ntap select.dungeon.1\nadvance 1\nrun-window %s\n' $((DUNGEON_SETTLE + IDLE + 5)) >&3
for _ in $(seq 100); do
    [[ $(wc -l <"$WORK/drive.out") -ge 5 ]] && break
    sleep 0.1
done
if ! grep -q '"hit":"select.dungeon.1"' "$WORK/drive.out"; then
    echo "  the dungeon did not open:"; cat "$WORK/drive.out" "$WORK/drive.err"; exit 1
fi
sleep "$DUNGEON_SETTLE"
idle_cpu "under 0.1 s"
exec 3>&-
stop_game
echo

echo "reference: headless driver after 'advance 6'"
fresh_store "$WORK/store-headless"
printf 'advance 6\n' | /usr/bin/time -v "$BIN" --headless --data-dir "$WORK/store-headless" >/dev/null 2>"$WORK/headless.time"
awk -F': ' '/Maximum resident set size/ { printf "  headless peak RSS: %.1f MB (%d kB)\n", $2 / 1024, $2 }' "$WORK/headless.time"
