#!/usr/bin/env bash
# Installs the Debian packages the client builds and runs with. Idempotent: does nothing when every
# package is present; uses sudo only when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format ccache mold
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsimdjson-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libsdl2-mixer-dev
  libboost-dev libboost-system-dev libssl-dev
  nlohmann-json3-dev libfribidi-dev libsqlite3-dev libspdlog-dev libcli11-dev
  python3-cairo
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
