#!/bin/sh
# The real program on a bare X server (no window manager), driven by keys only: the main window
# takes the keys when it shows, so Ctrl+O opens the file dialog and Escape closes it, without a
# click first; Alt and the key tips open a list from the ribbon; in the planner Ctrl+Z and
# Ctrl+Y take an edit back and do it again. Skipped (77) where no Xvfb or xdotool is installed. Usage: KeysOnXServer.sh PUX FILE
set -u
PUX=$1
FILE=$2
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 || {
    echo "no Xvfb, xdotool or xwininfo: skipped"
    exit 77
}
ROOT=$(mktemp -d /tmp/pux-keys-x.XXXXXX)
SERVER=
PROGRAM=
finish() {
    [ -n "$PROGRAM" ] && kill "$PROGRAM" 2>/dev/null && wait "$PROGRAM" 2>/dev/null
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
    rm -rf "$ROOT"
}
trap finish EXIT
fail() {
    echo "FAILED: $1" >&2
    xwininfo -root -tree >&2 2>/dev/null
    cat "$ROOT/pux.log" >&2
    exit 1
}
windows() { xwininfo -root -tree 2>/dev/null; }
# wait_for TEXT WHAT: waits up to 30 s for a window whose line names TEXT.
wait_for() {
    i=0
    while ! windows | grep -q "$1"; do
        i=$((i + 1))
        [ $i -gt 600 ] && fail "$2"
        kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended: $2"
        sleep 0.05
    done
}
# wait_focus NAME WHAT: waits up to 30 s until the window named so (a pattern) has the keys.
wait_focus() {
    i=0
    while :; do
        FOCUS=$(xdotool getwindowfocus 2>/dev/null)
        for w in $(xdotool search --name "$1" 2>/dev/null); do
            [ "$w" = "$FOCUS" ] && return 0
        done
        i=$((i + 1))
        [ $i -gt 600 ] && fail "$2"
        sleep 0.05
    done
}
wait_gone() {
    i=0
    while windows | grep -q "$1"; do
        i=$((i + 1))
        [ $i -gt 600 ] && fail "$2"
        sleep 0.05
    done
}

# A server of its own: the display number it took comes back on a pipe.
mkfifo "$ROOT/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ROOT/display" >"$ROOT/xvfb.log" 2>&1 &
SERVER=$!
read -r NUMBER <"$ROOT/display" || fail "Xvfb gave no display: $(cat "$ROOT/xvfb.log")"
export DISPLAY=":$NUMBER"

mkdir -p "$ROOT/home" "$ROOT/cfg" "$ROOT/tmp" "$ROOT/backup"
printf '[Language]\nLang0=e\n[versioncheck]\nEnabled=0\n' >"$ROOT/cfg/pux.ini"
cp "$FILE" "$ROOT/school.pux"
export HOME="$ROOT/home" TMPDIR="$ROOT/tmp" PUX_CONFIG_HOME="$ROOT/cfg" PUX_BACKUP_DIR="$ROOT/backup"
unset QT_QPA_PLATFORM XDG_RUNTIME_DIR PUX_TEMP_DIR XDG_CONFIG_HOME WAYLAND_DISPLAY
# The pointer rests outside the window: with no window manager the keys would otherwise follow
# the pointer into the window under it.
xdotool mousemove 1020 764
"$PUX" /dde "$ROOT/school.pux" </dev/null >"$ROOT/pux.log" 2>&1 &
PROGRAM=$!
wait_for '"[^"]*school.pux"' "the main window never showed"
wait_focus "school.pux\$" "the main window never took the keys"

xdotool key ctrl+o
wait_for '"Open"' "Ctrl+O opened no file dialog: the main window had no keys"
wait_focus "^Open\$" "the file dialog never took the keys"
xdotool key Escape
wait_gone '"Open"' "Escape did not close the file dialog"
wait_focus "school.pux\$" "the main window did not get the keys back"

# The ribbon by its key tips: Alt, D for the Data tab, U for Subjects opens the subjects' list.
xdotool key alt
sleep 0.3
xdotool key d
sleep 0.3
xdotool key u
wait_for '"Subjects"' "Alt, D, U opened no list of the subjects"
wait_focus "^Subjects\$" "the subjects' list never took the keys"
xdotool key Escape
wait_gone '"Subjects"' "Escape did not close the subjects' list"
echo "the main window took the keys, and the key tips reached a command"

# The planner's redo key on a bare X server, which binds only Ctrl+Shift+Z to redo: an absence
# recorded by the keys, Ctrl+Z, then Ctrl+Y brings the stored data back to the recorded state.
SUPL="$(dirname "$FILE")/supl"
[ -f "$SUPL/main.spl" ] || exit 0
kill "$PROGRAM" 2>/dev/null
wait "$PROGRAM" 2>/dev/null
PROGRAM=
mkdir -p "$ROOT/user/supl"
cp "$SUPL"/* "$ROOT/user/supl/"
STORED="$ROOT/user/supl/main.spl"
stored() { md5sum "$STORED" | cut -d' ' -f1; }
# wait_stored OLD WHAT: waits up to 30 s until the stored data differ from OLD.
wait_stored() {
    i=0
    while [ "$(stored)" = "$1" ]; do
        i=$((i + 1))
        [ $i -gt 600 ] && fail "$2"
        kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended: $2"
        sleep 0.05
    done
}
# The pointer over the planner's list, where the new-absence dialog comes up.
xdotool mousemove 500 300
PUX_USER_DATA_DIR="$ROOT/user" "$PUX" /dde -Z1 </dev/null >"$ROOT/pux.log" 2>&1 &
PROGRAM=$!
wait_for '"Tyv[^"]*Substitutions' "the planner's window never showed"
wait_focus "Substitutions" "the planner's window never took the keys"
sleep 1
OPENED=$(stored)
# Alt, S for the Start tab, S for Absences, Enter for its first entry: the new absence.
xdotool key alt
sleep 0.3
xdotool key s
sleep 0.3
xdotool key s
sleep 0.5
# The keys follow the pointer: onto the list's first entry, then onto the dialog.
xdotool mousemove 280 158
sleep 0.3
xdotool key Return
sleep 1
xdotool mousemove 500 300
sleep 0.3
xdotool type --delay 20 "Novak Anna"
xdotool key Return
wait_stored "$OPENED" "no absence was stored"
RECORDED=$(stored)
sleep 0.5
xdotool key ctrl+z
wait_stored "$RECORDED" "Ctrl+Z took nothing back"
UNDONE=$(stored)
xdotool key ctrl+y
wait_stored "$UNDONE" "Ctrl+Y did nothing"
[ "$(stored)" = "$RECORDED" ] || fail "Ctrl+Y did not bring the absence back"
echo "Ctrl+Z and Ctrl+Y took the planner's absence back and did it again"
