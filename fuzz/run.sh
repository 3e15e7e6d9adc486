#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 60), two at a time, from its seed corpus in fuzz/corpus and
# its regression cases in fuzz/regressions. What a run adds to the corpus stays in a scratch
# folder that is removed at the end (KORVUN_FUZZ_KEEP=1 keeps it). A crash, leak or broken
# check fails the run and leaves its input in BUILD/crashes; once mended, that file goes into
# fuzz/regressions/TARGET/, where the normal build's CTest replays it.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]      KORVUN_FUZZ_JOBS=2 targets at once
#   KORVUN_FUZZ_TARGETS="base64 data"      only these
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=$(realpath -m "${2:-build-fuzz}")
parallel=${KORVUN_FUZZ_JOBS:-2}
targets=${KORVUN_FUZZ_TARGETS:-"indexed_text byte_text date_text base64 record local_quest cloud_record message_feed data driver"}

cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DKORVUN_FUZZ=ON -DKORVUN_TESTS=OFF -DKORVUN_BENCH=OFF >/dev/null
cmake --build "$build" -j"${KORVUN_FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_targets

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvun-fuzz.XXXXXX")
[ "${KORVUN_FUZZ_KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/crashes"
# What a target leaves in a temporary folder goes with the scratch folder (libFuzzer may end a
# run without the target's own clean-up).
export TMPDIR="$scratch"

run_one() {
    # Whole paths: the driver's target works in a folder of its own.
    local name=$1 work="$scratch/$1" seeds=("$PWD/fuzz/corpus/$1")
    mkdir -p "$work"
    [ -d "fuzz/regressions/$name" ] && seeds+=("$PWD/fuzz/regressions/$name")
    # New inputs go to the first folder (the scratch one); the repository's are only read.
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name-" "$work" "${seeds[@]}" >"$scratch/$name.log" 2>&1; then
        echo "fuzz $name: $(grep -m1 -o 'number_of_executed_units: [0-9]*' "$scratch/$name.log" | cut -d' ' -f2) runs in ${seconds}s, corpus $(find "$work" -type f | wc -l) new"
    else
        echo "fuzz $name: FAILED; the input is in $build/crashes/ (log below)"
        grep -v '^#[0-9]' "$scratch/$name.log" | tail -60
        return 1
    fi
}
export -f run_one
export build seconds scratch

started=$SECONDS
status=0
printf '%s\n' $targets | xargs -P "$parallel" -I{} bash -c 'run_one {}' || status=1
echo "fuzz: $(echo $targets | wc -w) targets, ${seconds}s each, $parallel at a time: $((SECONDS - started))s"
exit $status
