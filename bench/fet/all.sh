#!/bin/bash
# Every school side by side with FET, in two phases: the quick schools in three groups at once,
# then the five long ones (runs up to the time limit) in five groups at once. Each group is one
# bench/fet/run.sh with a work folder of its own; each school's pux and FET runs are interleaved
# as run.sh does them. Prints the tables, the geometric means and the loads at the phases' ends;
# every run's own figures (run.sh's runs.txt of each group) are gathered in OUT/runs.txt.
#
#   bench/fet/all.sh            (after `scripts/setup.sh ci`; CONVERT=0 reuses the converted schools)
#
# Environment: OUT (the work folder: /tmp/pux-fet-all), SEEDS (3), PUX_PROGRAM (build/ci/src/pux,
# copied into OUT first), QUICK_ONLY (1: the first phase only), and run.sh's own (CONVERT, LIMIT,
# THREADS, PUX_BUILD, FET2PUX, FET_BENCH). Nothing is appended to RESULTS.md: the tables are
# printed (OUT/all.out), to be written up with the load they ran at.
set -u
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${OUT:-/tmp/pux-fet-all}"; SEEDS="${SEEDS:-3}"; QUICK_ONLY="${QUICK_ONLY:-0}"
PUX_PROGRAM="${PUX_PROGRAM:-$SRC/build/ci/src/pux}"
[ -x "$PUX_PROGRAM" ] || { echo "no pux program at $PUX_PROGRAM (run scripts/setup.sh ci)" >&2; exit 1; }
rm -rf "$OUT"; mkdir -p "$OUT"
# The schools are converted once, before the groups (each run.sh would convert them again into
# the same folder, side by side).
if [ "${CONVERT:-1}" != 0 ]; then
  RESULTS=- BENCH_DIR="$OUT/convert" "$SRC/bench/fet/run.sh" "no school has this in its path" >/dev/null \
    || { echo "the conversion failed" >&2; exit 1; }
fi
export CONVERT=0
cp "$PUX_PROGRAM" "$OUT/pux-measured"
quick=(
  "Argentina Denmark Hopwood Spain/3-school Brazil India Indonesia Bulgaria"
  "Saudi VietNamHungYen DGS-Pro Italy/2010 Khoi-sang Gymnasio Italy/2009 Emirates"
  "CONCORDIA ConcordiaY2016 Morocco German_subact GYR Hong-Kong South-Africa Spain/2-secondary Belize"
)
long=("Malta" "Bethlen/2007" "Bethlen/2008" "Tg-Mures" "Pireus")
run_groups() {  # run_groups FIRST_INDEX GROUP... : one run.sh a group, all at once
  local i=$1; shift
  local pids=()
  for g in "$@"; do
    # shellcheck disable=SC2086  # a group is a list of filters
    SEEDS="$SEEDS" RESULTS=- PUX_PROGRAM="$OUT/pux-measured" BENCH_DIR="$OUT/bin$i" \
      "$SRC/bench/fet/run.sh" $g >"$OUT/g$i.out" 2>"$OUT/g$i.err" &
    pids+=($!); i=$((i + 1))
  done
  local rc=0
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  return $rc
}
status=0
run_groups 1 "${quick[@]}" || status=1
echo "quick schools done: $(uptime)" | tee "$OUT/loads.txt"
if [ "$QUICK_ONLY" != 1 ]; then
  run_groups 4 "${long[@]}" || status=1
  echo "long schools done: $(uptime)" | tee -a "$OUT/loads.txt"
fi
cat "$OUT"/g*.out > "$OUT/all.out"
# Every run's figures (run.sh's runs.txt of each group), the header once.
{ head -1 "$OUT/bin1/runs.txt" 2>/dev/null; cat "$OUT"/bin*/runs.txt 2>/dev/null | grep -v '^#'; } > "$OUT/runs.txt"
grep -h '^| [A-Z]' "$OUT/all.out" | sort -u
python3 - "$OUT/all.out" <<'PY'
import math, re, sys
rows = {}
for line in open(sys.argv[1]):
    if re.match(r'\| [A-Z]', line) and not line.startswith('| school'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        rows[cells[0]] = cells
both, accepted = [], []
for cells in rows.values():
    try:
        ratio = float(cells[5])
    except ValueError:
        continue
    both.append(ratio)
    runs, ok = re.match(r'(\d+)/(\d+)', cells[1]), re.match(r'(\d+) accepted', cells[2])
    if runs and ok and int(ok.group(1)) == int(runs.group(2)):
        accepted.append(ratio)
geo = lambda v: math.exp(sum(map(math.log, v)) / len(v)) if v else float('nan')
print(f"geometric mean pux / FET: {geo(accepted):.2f} over the {len(accepted)} complete and accepted, "
      f"{geo(both):.2f} over the {len(both)} both completed")
PY
[ $status = 0 ] || echo "a group's run.sh failed: see $OUT/g*.err" >&2
exit $status
