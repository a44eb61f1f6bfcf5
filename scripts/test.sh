#!/usr/bin/env bash
# Installs what is missing, builds the ci preset once and runs every test through
# CTest (GUI smoke tests run offscreen; the qt_boundary test checks that nothing but
# the Qt back-end includes or links Qt). The build without Qt is only configured:
# that proves the build files need no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
ctest --preset ci
cmake --preset ci-noqt >/dev/null
