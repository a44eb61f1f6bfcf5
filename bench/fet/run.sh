#!/bin/bash
# Side by side with FET on FET's own example schools, FET's hard rules binding in pux.
#
#   bench/fet/run.sh [SCHOOL_FILTER ...]    (from the checkout, after `scripts/setup.sh ci`;
#                                            a school runs when its path holds one of the filters)
#
# 1. converts the schools with the fet2pux tools (documents + reduced FET files),
# 2. copies the pux program into a folder of its own with the tools' autogenerparam.txt
#    (strict teacher and class limits, passes repeated until complete),
# 3. runs `pux X.pux /g --seed S` for seeds 1..SEEDS and fet-cl on the reduced file, interleaved,
# 4. lets FET judge every complete pux timetable against the reduced file (pux2fet-check --run: ACCEPTED / REJECTED),
# 5. appends a dated table with the commit and the load average to bench/RESULTS.md, and writes
#    every run's own figures to BENCH_DIR/runs.txt.
#
# Environment (defaults): FET2PUX (the fet2pux tools folder: ../shared/tools/fet2pux beside the
# checkout), FET_BENCH (the tools' ../../bench/fet), PUX_BUILD (build/ci), SEEDS (3),
# LIMIT (120: seconds per run for both programs), THREADS (pux's --threads; empty: its default),
# RESULTS (bench/RESULTS.md; "-" prints the table only), PUX_PROGRAM (the pux program measured:
# $PUX_BUILD/src/pux; another build's program compares two versions), BENCH_DIR (the work
# folder: $PUX_BUILD/fet-bench-bin; two runs side by side need two), CONVERT (1; 0 reuses the
# documents an earlier run converted), PUX_COMMIT (the commit named in the table: the checkout's).
set -u
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
# The tools stand beside the checkout; a worktree's checkout finds them beside its main checkout.
if [ -z "${FET2PUX:-}" ]; then
  FET2PUX="$SRC/../shared/tools/fet2pux"
  [ -d "$FET2PUX" ] || FET2PUX="$(dirname "$(dirname "$(git -C "$SRC" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)")")/shared/tools/fet2pux"
fi
[ -d "$FET2PUX" ] || { echo "no fet2pux tools at $FET2PUX (set FET2PUX)" >&2; exit 1; }
FET2PUX="$(cd "$FET2PUX" && pwd)"
FET_BENCH="${FET_BENCH:-$(cd "$FET2PUX/../../bench/fet" 2>/dev/null && pwd)}"
PUX_BUILD="${PUX_BUILD:-$SRC/build/ci}"
SEEDS="${SEEDS:-3}"; LIMIT="${LIMIT:-120}"; THREADS="${THREADS:-}"
RESULTS="${RESULTS:-$SRC/bench/RESULTS.md}"
PUX_PROGRAM="${PUX_PROGRAM:-$PUX_BUILD/src/pux}"; BENCH_DIR="${BENCH_DIR:-$PUX_BUILD/fet-bench-bin}"; CONVERT="${CONVERT:-1}"
PUX_COMMIT="${PUX_COMMIT:-$(git -C "$SRC" log -1 --format=%h)}"
FILTERS=("$@")
command -v fet-cl >/dev/null || { echo "fet-cl is missing (apt-get install fet)" >&2; exit 1; }
[ -x "$PUX_PROGRAM" ] || { echo "no pux program at $PUX_PROGRAM (scripts/setup.sh ci)" >&2; exit 1; }

OUT="$PUX_BUILD/fet-schools"
if [ "$CONVERT" != 0 ]; then
  ( cd "$SRC" && PUX_BUILD="$PUX_BUILD" FET_BENCH="$FET_BENCH" "$FET2PUX/run.sh" ) >"$PUX_BUILD/fet-convert.log" 2>&1 \
    || { echo "conversion failed: see $PUX_BUILD/fet-convert.log" >&2; exit 1; }
fi
export PUXDUMP="$PUX_BUILD/fet2pux-tools/puxdump"

# The measuring program: pux beside the strict engine settings, with its own data and config.
BIN="$BENCH_DIR"; rm -rf "$BIN"; mkdir -p "$BIN"
cp "$PUX_PROGRAM" "$BIN/pux"; cp "$FET2PUX/autogenerparam.txt" "$BIN/"
export PUX_BACKUP_DIR="$BIN/.backup" PUX_CONFIG_HOME="$BIN/.config" XDG_DATA_HOME="$BIN/.data"
# The installation's data (the texts, the skins) as an installed program reads them: without it
# every process would warn that its language file cannot be read and time a lighter start.
export PUX_DATA_DIR="$SRC/data"
# A temporary folder of its own too: pux keeps its error log there, one file for every pux
# process of the user, which several run.sh at once would otherwise rewrite in turn.
mkdir -p "$BIN/.tmp"; export TMPDIR="$BIN/.tmp"
thr=(); [ -n "$THREADS" ] && thr=(--threads "$THREADS")
# Every run's own figures, one line each, beside the table of medians: a median of three runs of a
# 0.1 s process hides which run was slow and why (a slow run among quick ones, or a seed whose
# search is long). Columns: school, seed, the one-minute load before the pux run, pux's whole
# process (s), pux's own time of its run and its tries (its result line), cards placed of cards,
# the pass that won ("-": the first), FET's whole process (s, or TL).
RUNS="$BIN/runs.txt"
echo "# school seed load pux_s pux_run_s tries placed/cards pass fet_s" >"$RUNS"

fet_run() {  # fet_run REDUCED.fet DIR -> wall seconds, or TL
  local t0 t1; t0=$(date +%s.%N)
  timeout $((LIMIT + 20)) fet-cl --inputfile="$1" --outputdir="$2" --timelimitseconds="$LIMIT" --htmllevel=0 \
    --writetimetableconflicts=false --writetimetablesstatistics=false --writetimetablesxml=false \
    --writetimetablesdayshorizontal=false --writetimetablesdaysvertical=false --writetimetablestimehorizontal=false \
    --writetimetablestimevertical=false --writetimetablessubgroups=false --writetimetablesgroups=false \
    --writetimetablesyears=false --writetimetablesteachers=false --writetimetablesteachersfreeperiods=false \
    --writetimetablesrooms=false --writetimetablessubjects=false --writetimetablesactivitytags=false \
    --writetimetablesactivities=false >"$2/fet.out" 2>&1
  t1=$(date +%s.%N)
  if grep -q "Simulation successful" "$2/fet.out" "$2"/*/logs/*.txt 2>/dev/null || ! grep -qi "impossible\|interrupted\|time exceeded" "$2/fet.out"; then
    awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b-a}'
  else echo TL; fi
}
median() { sort -g | awk '{a[NR]=$1} END{ if (NR==0) {print "-"; exit} if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2 }'; }

rows=(); ratios=()
while IFS= read -r f; do
  rel="${f#$FET_BENCH/}"; name="$(echo "${rel%.fet}" | tr '/' '_')"
  if [ ${#FILTERS[@]} -gt 0 ]; then
    hit=0; for flt in "${FILTERS[@]}"; do [[ "$rel" == *"$flt"* ]] && hit=1; done
    [ $hit -eq 1 ] || continue
  fi
  doc="$OUT/$name.pux"; red="$OUT/$name.reduced.fet"
  [ -f "$doc" ] && [ -f "$red" ] || { rows+=("| ${rel%.fet} | not converted | | | | |"); continue; }
  work="$BIN/$name"; mkdir -p "$work"
  ptimes=(); ftimes=(); placedlist=(); complete=0; accepted=0; rejected=0
  for s in $(seq 1 "$SEEDS"); do
    d="$work/s$s"; rm -rf "$d"; mkdir -p "$d/fet"; cp "$doc" "$d/in.pux"
    load=$(cut -d' ' -f1 /proc/loadavg)
    t0=$(date +%s.%N)
    ( cd "$d" && timeout $((LIMIT + 20)) "$BIN/pux" in.pux /g --seed "$s" --time-limit "$LIMIT" "${thr[@]}" >pux.out 2>&1 )
    t1=$(date +%s.%N)
    pt=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b-a}')
    line="$(grep -E 'cards placed' "$d/pux.out" | tail -1)"
    placed=$(echo "$line" | sed -nE 's/.*: ([0-9]+) of ([0-9]+) cards.*/\1/p'); total=$(echo "$line" | sed -nE 's/.*: ([0-9]+) of ([0-9]+) cards.*/\2/p')
    placedlist+=("${placed:-?}")
    if [ -n "$placed" ] && [ "$placed" = "$total" ] && [ -f "$d/in_1.pux" ]; then
      complete=$((complete + 1)); ptimes+=("$pt")
      if python3 "$FET2PUX/pux2fet-check" "$red" "$d/in_1.pux" "$d/check.fet" --run 30 >"$d/check.out" 2>&1; then
        accepted=$((accepted + 1)); else rejected=$((rejected + 1)); fi
    fi
    ftimes+=("$(fet_run "$red" "$d/fet")")
    runsec=$(echo "$line" | sed -nE 's/.* in ([0-9.]+) s \(([0-9]+) tries.*/\1/p')
    tries=$(echo "$line" | sed -nE 's/.* in ([0-9.]+) s \(([0-9]+) tries.*/\2/p')
    pass=$(echo "$line" | sed -nE 's/.*, pass ([0-9]+).*/\1/p')
    echo "$name $s $load $pt ${runsec:--} ${tries:--} ${placed:-?}/${total:-?} ${pass:--} ${ftimes[-1]}" >>"$RUNS"
  done
  pm=$(printf '%s\n' "${ptimes[@]:-}" | grep -v '^$' | median)
  fm=$(printf '%s\n' "${ftimes[@]}" | grep -v TL | median)
  ratio="-"; if [ "$pm" != "-" ] && [ "$fm" != "-" ]; then ratio=$(awk -v p="$pm" -v q="$fm" 'BEGIN{printf "%.2f", p/q}'); ratios+=("$ratio"); fi
  rows+=("| ${rel%.fet} | $complete/$SEEDS ($(IFS=,; echo "${placedlist[*]}" | sed 's/,/, /g') of ${total:-?}) | $accepted accepted, $rejected rejected | $pm | $fm | $ratio |")
  echo "${rows[-1]}"
done < <(find "$FET_BENCH" -name '*.fet' | sort)

gm="-"; [ ${#ratios[@]} -gt 0 ] && gm=$(printf '%s\n' "${ratios[@]}" | awk '{s+=log($1); n++} END{printf "%.2f", exp(s/n)}')
{
  echo
  echo "## $(date -u +%Y-%m-%d) FET side by side: commit $PUX_COMMIT, load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, seeds 1-$SEEDS, ${THREADS:-default} threads, limit ${LIMIT} s"
  echo
  echo "| school | pux complete (cards placed per seed) | FET's judgement | pux median s (complete runs) | FET median s | pux / FET |"
  echo "|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
  echo
  echo "Geometric mean of pux / FET over the schools both completed: $gm. Times are whole processes (start, load, generate, save)."
} >"$BIN/table.md"
cat "$BIN/table.md"
echo "every run: $RUNS"
[ "$RESULTS" != "-" ] && cat "$BIN/table.md" >>"$RESULTS"
exit 0
