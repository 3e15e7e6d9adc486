#!/usr/bin/env bash
# Disk syncs and store transactions of a seven-floor play-through (dungeons 1 to 3 of a strong
# hero, by the driver's scripted player) in a fresh data folder.
#   bench/store_syncs.sh BUILD/korvun [SEED]
set -euo pipefail
bin=${1:?usage: store_syncs.sh KORVUN [SEED]}
seed=${2:-7}
dir=$(mktemp -d /tmp/korvun-syncs-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# A player who has seen the notice, the intro and every hint.
printf '%s\n' 'store-set-int LegalNoticeShown 1' 'store-set-int IntroPlayed 1' \
  'store-set-string TutorialStates 001001001001001001001001001001001001' \
  'store-set-int LocationsFinished0 2' 'store-set-int HP1 900' 'store-set-int STR1 200' quit |
  "$bin" --headless --data-dir "$dir" --seed 1 >/dev/null
commands=$(printf 'advance 5\n'
  for d in 1 2 3; do
    printf '%s\n' 'tap menu.play' 'advance 0.5' "tap select.dungeon.$d" 'advance 1' 'play-through' 'advance 3'
  done
  printf '%s\n' state quit)
if command -v strace >/dev/null; then
  out=$(printf '%s\n' "$commands" | strace -f -qq -c -o "$dir/strace.txt" -e trace=fsync,fdatasync \
    "$bin" --headless --data-dir "$dir" --seed "$seed")
  syncs=$(awk '$NF ~ /^f(data)?sync$/ {n += $4} END {print n + 0}' "$dir/strace.txt")
else
  out=$(printf '%s\n' "$commands" | "$bin" --headless --data-dir "$dir" --seed "$seed")
  syncs="(strace missing)"
fi
floors=$(printf '%s\n' "$out" | grep -o '"floorsSeen":[0-9]*' | awk -F: '{n += $2} END {print n + 0}')
left=$(printf '%s\n' "$out" | grep -c '"left":true' || true)
store=$(printf '%s\n' "$out" | grep -o '"store":{[^}]*}' || echo '"store": (not in this build)')
echo "dungeons left: $left of 3, floors seen: $floors"
echo "fsync+fdatasync calls: $syncs"
echo "$store"
