#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once with the Qt back-end
# (GUI smoke tests run offscreen) and once without it, so the core never needs Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci
ctest --preset ci
cmake --preset ci-noqt >/dev/null
cmake --build --preset ci-noqt
ctest --preset ci-noqt
