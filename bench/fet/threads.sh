#!/bin/bash
# Paired runs of two pux programs on one converted school, one thread against several: for each
# seed and each thread count, the old program then the new one, one after the other, each in a
# folder of its own beside the fet2pux tools' autogenerparam.txt. Prints one line per run (load
# average before it, wall / user / system seconds, cards placed, tries) and the plain count over
# its timetable (plaincount.py: placed, cards, teacher and students double bookings), and says
# whether the two programs' timetables are the same card for card.
#
#   bench/fet/threads.sh OLD_PUX NEW_PUX SCHOOL.pux SCHOOL.fet [SEEDS (5)] [THREADS ("1 4")]
#
# Environment: FET2PUX (the tools' folder), PUXDUMP (the tools' puxdump), WORK (the run folders:
# /tmp/pux-threads-bench).
set -u
OLD="$1"; NEW="$2"; DOC="$3"; FET="$4"; SEEDS="${5:-5}"; THREADS="${6:-1 4}"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
# The tools stand beside the checkout; a worktree's checkout finds them beside its main checkout.
if [ -z "${FET2PUX:-}" ]; then
  FET2PUX="$SRC/../shared/tools/fet2pux"
  [ -d "$FET2PUX" ] || FET2PUX="$(dirname "$(dirname "$(git -C "$SRC" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)")")/shared/tools/fet2pux"
fi
PUXDUMP="${PUXDUMP:-$SRC/build/ci/fet2pux-tools/puxdump}"
WORK="${WORK:-/tmp/pux-threads-bench}"; mkdir -p "$WORK"
export PUX_BACKUP_DIR="$WORK/.backup" PUX_CONFIG_HOME="$WORK/.config" XDG_DATA_HOME="$WORK/.data"
for v in old new; do
  mkdir -p "$WORK/bin-$v"; [ $v = old ] && p="$OLD" || p="$NEW"
  cp "$p" "$WORK/bin-$v/pux"; [ -f "$(dirname "$p")/pux-qt.so" ] && cp "$(dirname "$p")/pux-qt.so" "$WORK/bin-$v/"
  cp "$FET2PUX/autogenerparam.txt" "$WORK/bin-$v/"
done
name="$(basename "$DOC" .pux)"
for seed in $(seq 1 "$SEEDS"); do
  for th in $THREADS; do
    for v in old new; do
      d="$WORK/$name-$seed-$th-$v"; rm -rf "$d"; mkdir -p "$d"; cp "$DOC" "$d/in.pux"
      load=$(cut -d' ' -f1 /proc/loadavg)
      ( cd "$d" && /usr/bin/time -f "%e %U %S" -o time.txt timeout 200 "$WORK/bin-$v/pux" in.pux /g --seed "$seed" \
          --time-limit 120 --threads "$th" >pux.out 2>&1 )
      count="-"
      if [ -f "$d/in_1.pux" ]; then
        "$PUXDUMP" "$d/in_1.pux" >"$d/dump.txt" 2>/dev/null && count=$(python3 "$SRC/bench/fet/plaincount.py" "$FET" "$d/dump.txt")
      fi
      echo "$name seed=$seed threads=$th $v load=$load time=$(cat "$d/time.txt") |" \
        "$(grep -o '[0-9]* of [0-9]* cards placed' "$d/pux.out" | head -1) $(grep -o '([0-9]* tries)' "$d/pux.out" | head -1) | plain count $count"
    done
    if cmp -s <(grep '^card' "$WORK/$name-$seed-$th-old/dump.txt" 2>/dev/null) <(grep '^card' "$WORK/$name-$seed-$th-new/dump.txt" 2>/dev/null); then
      echo "$name seed=$seed threads=$th: the same timetable"
    else
      echo "$name seed=$seed threads=$th: timetables differ"
    fi
  done
done
