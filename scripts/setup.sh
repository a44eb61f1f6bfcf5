#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones), then
# configures and builds the given preset (default: ci).
set -euo pipefail
preset="${1:-ci}"
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev
          libpugixml-dev nlohmann-json3-dev libfmt-dev libbenchmark-dev
          zlib1g-dev libminizip-dev unzip qt6-base-dev libgl-dev libasmjit-dev
          locales poppler-utils fonts-dejavu-core libxlsxwriter-dev python3-openpyxl
          libcurl4-openssl-dev openssl)  # locale sources: the tests build a comma-decimal locale of their own
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
