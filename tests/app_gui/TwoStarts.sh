#!/bin/sh
# Two starts of the real program with every folder and name at its default: the first opens
# the main window, the second ("/dde FILE", as the desktop starts it) hands the file over and
# ends; the first opens it. Usage: TwoStarts.sh PUX FILE
set -u
PUX=$1
FILE=$2
ROOT=$(mktemp -d /tmp/pux-two-starts.XXXXXX)
FIRST=
finish() {
    if [ -n "$FIRST" ]; then
        kill "$FIRST" 2>/dev/null
        wait "$FIRST" 2>/dev/null
    fi
    rm -rf "$ROOT"
}
trap finish EXIT
fail() {
    echo "FAILED: $1" >&2
    [ -f "$ROOT/cfg/pux.ini" ] && cat "$ROOT/cfg/pux.ini" >&2
    exit 1
}

# A user who has picked the language and wants no web pages; the system's temporary folder is
# the test's own, and no runtime folder is set, so the channel takes its default place there.
mkdir -p "$ROOT/home" "$ROOT/cfg" "$ROOT/tmp"
printf '[Language]\nLang0=e\n[versioncheck]\nEnabled=0\n' >"$ROOT/cfg/pux.ini"
export HOME="$ROOT/home" TMPDIR="$ROOT/tmp" PUX_CONFIG_HOME="$ROOT/cfg" QT_QPA_PLATFORM=offscreen
unset XDG_RUNTIME_DIR PUX_TEMP_DIR XDG_CONFIG_HOME

"$PUX" </dev/null >"$ROOT/first.log" 2>&1 &
FIRST=$!
SOCKET="$ROOT/tmp/pux-run-$(id -u)/instance"
i=0
while [ ! -S "$SOCKET" ]; do
    i=$((i + 1))
    [ $i -gt 1200 ] && fail "the first start never listened at $SOCKET"
    kill -0 "$FIRST" 2>/dev/null || fail "the first start ended: $(cat "$ROOT/first.log")"
    sleep 0.05
done
[ -d "$ROOT/tmp/pux-$(id -u)" ] || fail "the first start has no temporary folder"

timeout 30 "$PUX" /dde "$FILE" </dev/null >"$ROOT/second.log" 2>&1
RC=$?
[ $RC -eq 0 ] || fail "the second start did not hand the file over (exit $RC): $(cat "$ROOT/second.log")"

# The first start opened it: it heads the recent-file list.
i=0
while ! grep -qx "File1=$FILE" "$ROOT/cfg/pux.ini"; do
    i=$((i + 1))
    [ $i -gt 1200 ] && fail "the first start did not open $FILE"
    sleep 0.05
done
echo "the file went to the first window"
