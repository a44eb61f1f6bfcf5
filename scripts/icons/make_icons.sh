#!/bin/sh
# Draws the command icon set into data/skins/standard (our own drawings, see make_icons.cpp).
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../data/skins/standard"
mkdir -p "$out"
tmp=$(mktemp -d)
c++ -std=c++20 -O1 -fPIC "$here/make_icons.cpp" -o "$tmp/make_icons" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$tmp/make_icons" "$out"
rm -rf "$tmp"
