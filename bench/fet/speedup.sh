#!/bin/bash
# One thread against several on converted schools: for each school and seed, `pux in.pux /g
# --seed S --threads T` for each T in THREADS, one after the other (so the machine's load drifts
# over both alike), each in a folder of its own beside the fet2pux tools' autogenerparam.txt plus
# EXTRA. Prints one line per run (load average before it, wall / user / system seconds of the
# whole process, the result line's cards placed, tries and pass) and the plain count over its
# timetable (plaincount.py: placed, cards, teacher and students double bookings), then per
# school and thread count the median wall time and the median of the per-seed ratios against
# the first thread count.
#
#   bench/fet/speedup.sh SCHOOLS_DIR [FILTER ...]   (SCHOOLS_DIR: the converted documents and
#                                                    their *.reduced.fet, fet2pux's run.sh output)
#
# Environment: PUX_PROGRAM (build/ci/src/pux), SEEDS (5), THREADS ("1 4"), LIMIT (120), EXTRA
# (engine text added to autogenerparam.txt; "busycores=1" lets the helpers start on a busy
# machine), FET2PUX (the tools' folder), PUXDUMP (the tools' puxdump), WORK
# (/tmp/pux-speedup-bench).
set -u
DIR="$1"; shift
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
PUX_PROGRAM="${PUX_PROGRAM:-$SRC/build/ci/src/pux}"; SEEDS="${SEEDS:-5}"; THREADS="${THREADS:-1 4}"
LIMIT="${LIMIT:-120}"; EXTRA="${EXTRA:-}"
# The tools stand beside the checkout; a worktree's checkout finds them beside its main checkout.
if [ -z "${FET2PUX:-}" ]; then
  FET2PUX="$SRC/../shared/tools/fet2pux"
  [ -d "$FET2PUX" ] || FET2PUX="$(dirname "$(dirname "$(git -C "$SRC" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)")")/shared/tools/fet2pux"
fi
PUXDUMP="${PUXDUMP:-$SRC/build/ci/fet2pux-tools/puxdump}"
WORK="${WORK:-/tmp/pux-speedup-bench}"; mkdir -p "$WORK/bin"
[ -f "$FET2PUX/autogenerparam.txt" ] || { echo "no fet2pux tools at $FET2PUX (set FET2PUX)" >&2; exit 1; }
export PUX_BACKUP_DIR="$WORK/.backup" PUX_CONFIG_HOME="$WORK/.config" XDG_DATA_HOME="$WORK/.data"
cp "$PUX_PROGRAM" "$WORK/bin/pux"
[ -f "$(dirname "$PUX_PROGRAM")/pux-qt.so" ] && cp "$(dirname "$PUX_PROGRAM")/pux-qt.so" "$WORK/bin/"
echo "$(cat "$FET2PUX/autogenerparam.txt") $EXTRA" >"$WORK/bin/autogenerparam.txt"
median() { sort -g | awk '{a[NR]=$1} END{ if (NR==0) {print "-"; exit} if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2 }'; }
for DOC in "$DIR"/*.pux; do
  name="$(basename "$DOC" .pux)"
  case "$name" in *_1) continue ;; esac
  if [ $# -gt 0 ]; then hit=0; for f in "$@"; do [[ "$name" == *"$f"* ]] && hit=1; done; [ $hit -eq 1 ] || continue; fi
  FET="$DIR/$name.reduced.fet"
  declare -A walls=(); declare -A ratios=()
  for seed in $(seq 1 "$SEEDS"); do
    first=""
    for th in $THREADS; do
      d="$WORK/$name-$seed-$th"; rm -rf "$d"; mkdir -p "$d"; cp "$DOC" "$d/in.pux"
      load=$(cut -d' ' -f1 /proc/loadavg)
      ( cd "$d" && /usr/bin/time -f "%e %U %S" -o time.txt timeout $((LIMIT + 60)) "$WORK/bin/pux" in.pux /g --seed "$seed" \
          --time-limit "$LIMIT" --threads "$th" >pux.out 2>&1 )
      count="-"
      if [ -f "$d/in_1.pux" ]; then
        "$PUXDUMP" "$d/in_1.pux" >"$d/dump.txt" 2>/dev/null && count=$(python3 "$SRC/bench/fet/plaincount.py" "$FET" "$d/dump.txt")
      fi
      wall=$(cut -d' ' -f1 "$d/time.txt")
      echo "$name seed=$seed threads=$th load=$load time=$(cat "$d/time.txt") |" \
        "$(grep -o '[0-9]* of [0-9]* cards placed' "$d/pux.out" | head -1) $(grep -o '([0-9]* tries[^)]*)' "$d/pux.out" | head -1) | plain count $count"
      walls[$th]+="$wall "
      [ -z "$first" ] && first="$wall"
      ratios[$th]+="$(awk -v a="$first" -v b="$wall" 'BEGIN{printf "%.3f", a/b}') "
    done
  done
  for th in $THREADS; do
    echo "$name threads=$th median wall $(echo ${walls[$th]} | tr ' ' '\n' | median) s;" \
      "median speed-up against threads=${THREADS%% *}: $(echo ${ratios[$th]} | tr ' ' '\n' | median)"
  done
  unset walls ratios
done
