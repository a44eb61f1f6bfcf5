#!/usr/bin/env bash
# The end optimisation on converted schools: for each school and seed, `pux X.pux /g --seed S`
# once as the default batch (FET's hard limits are wishes, no end optimisation) and once with
# `autogenerzlav=1` in the engine text (the end optimisation on), one after the other. Each
# timetable is judged by two plain counts over `puxdump`'s cards and the school's reduced FET
# file, independent of pux's engine: plaincount.py (placed cards, double bookings) and
# wishcount.py (FET's hard teacher and students limits the timetable breaks). Prints one line
# per run: school seed mode seconds placed/total teacher-clashes students-clashes broken-limits
# pux's-own-wish-count.
#
#   bench/fet/wishes.sh SCHOOLS_DIR [FILTER ...]
# Environment: PUX_BUILD (build/ci), PUXDUMP ($PUX_BUILD/fet2pux-tools/puxdump), SEEDS ("1 2 3"),
# LIMIT (120 s), MEND (the engine text of the second run: "autogenerzlav=1"), MODES ("plain mend":
# which runs).
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
SRC="$(cd "$HERE/../.." && pwd)"
DIR="$1"; shift
PUX_BUILD="${PUX_BUILD:-$SRC/build/ci}"
PUX="$PUX_BUILD/src/pux"
PUXDUMP="${PUXDUMP:-$PUX_BUILD/fet2pux-tools/puxdump}"
SEEDS="${SEEDS:-1 2 3}"
LIMIT="${LIMIT:-120}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for mode in plain mend; do
  mkdir -p "$WORK/data-$mode"
  cp -r "$SRC/data/." "$WORK/data-$mode/"
  rm -f "$WORK/data-$mode/autogenerparam.txt"
done
echo "${MEND:-autogenerzlav=1}" >"$WORK/data-mend/autogenerparam.txt"
export PUX_CONFIG_HOME="$WORK/config" PUX_BACKUP_DIR="$WORK/backup" XDG_DATA_HOME="$WORK/data" QT_QPA_PLATFORM=offscreen
printf "%-48s %4s %5s %7s %11s %4s %4s %6s %6s\n" school seed mode seconds placed tcl scl broken pux
for pux in "$DIR"/*.pux; do
  name="$(basename "$pux" .pux)"
  if [ $# -gt 0 ]; then
    hit=0; for f in "$@"; do [[ "$name" == *"$f"* ]] && hit=1; done
    [ $hit = 1 ] || continue
  fi
  fet="$DIR/$name.reduced.fet"
  [ -f "$fet" ] || continue
  for seed in $SEEDS; do
    for mode in ${MODES:-plain mend}; do
      out="$WORK/run-$mode"; rm -rf "$out"; mkdir -p "$out"
      start=$(date +%s.%N)
      (cd "$out" && PUX_DATA_DIR="$WORK/data-$mode" "$PUX" "$pux" /g --seed "$seed" --time-limit "$LIMIT" >log.txt 2>&1)
      secs=$(echo "$(date +%s.%N) - $start" | bc)
      result="$(ls "$out"/*_1.pux 2>/dev/null | head -1)"
      own="$(grep -o '[0-9]* wishes not kept' "$out/log.txt" | head -1 | cut -d' ' -f1)"
      if [ -z "$result" ]; then
        printf "%-48s %4s %5s %7.2f %11s\n" "$name" "$seed" "$mode" "$secs" "no-result"
        continue
      fi
      "$PUXDUMP" "$result" >"$out/dump.txt" 2>/dev/null
      read -r placed total tcl scl < <(python3 "$HERE/plaincount.py" "$fet" "$out/dump.txt")
      broken="$(python3 "$HERE/wishcount.py" "$fet" "$out/dump.txt" | sed -n 's/^broken //p')"
      printf "%-48s %4s %5s %7.2f %11s %4s %4s %6s %6s\n" "$name" "$seed" "$mode" "$secs" "$placed/$total" "$tcl" "$scl" "$broken" "${own:--}"
    done
  done
done
