#!/usr/bin/env bash
# The kill harness at scale: KILLS kills in all (1,000 by default), spread over parallel runs of
# crash_harness, every other one on a small disk that fills up. Sums the counts and fails
# unless every kill left its store whole.
#   tests/crash/run.sh BUILD/tests/crash_harness [KILLS]
set -euo pipefail
harness=${1:?usage: run.sh CRASH_HARNESS [KILLS]}
total=${2:-1000}
jobs=${KORVUN_KILL_JOBS:-$(nproc)}
[ "$jobs" -gt 12 ] && jobs=12
[ "$jobs" -lt 1 ] && jobs=1
per=$(( (total + jobs - 1) / jobs ))
out=$(mktemp -d /tmp/korvun-kills-run-XXXXXX)
trap 'rm -rf "$out"' EXIT
start=$(date +%s)
for i in $(seq 1 "$jobs"); do
  mode=()
  [ $((i % 2)) -eq 0 ] && mode=(--full-disk)
  (
    "$harness" --kills "$per" --seed $((7000 + i)) "${mode[@]}" > "$out/$i.json" 2> "$out/$i.err" || true
    # Without user namespaces there is no small disk: that share is played on a plain folder.
    if grep -q '"skipped"' "$out/$i.json"; then
      cat "$out/$i.json" >&2
      "$harness" --kills "$per" --seed $((7000 + i)) > "$out/$i.json" 2> "$out/$i.err" || true
    fi
  ) &
done
wait
python3 - "$out" "$jobs" "$(( $(date +%s) - start ))" <<'PY'
import json, pathlib, sys
out, jobs, seconds = pathlib.Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
keys = ["kills", "failedOpens", "lostValues", "tornValues", "childFailures", "commits", "failedCommits",
        "killsMidCommit", "killsBeforePlay", "fullDiskRounds"]
total = dict.fromkeys(keys, 0)
bad = []
for i in range(1, jobs + 1):
    text = (out / f"{i}.json").read_text().strip()
    try:
        r = json.loads(text.splitlines()[-1])
    except (ValueError, IndexError):
        bad.append(f"run {i} gave no result: {text!r} {(out / f'{i}.err').read_text()[-2000:]}")
        continue
    for k in keys:
        total[k] += r.get(k, 0)
    if r["failedOpens"] or r["lostValues"] or r["tornValues"] or r["childFailures"]:
        bad.append(f"run {i} (seed {r['seed']}): {text}\n{(out / f'{i}.err').read_text()[-4000:]}")
print("kill harness:", json.dumps(total), f"in {seconds} s on {jobs} runs")
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
