#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests against.
# Idempotent: does nothing when every package is already present.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev
  librecast-dev libbullet-dev libtweeny-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3 libspdlog-dev libfmt-dev
  libcli11-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri glslang-tools
  clang libclang-rt-14-dev
  dpkg-dev file
  libcurl4-openssl-dev libcpp-httplib-dev
  sox
  zlib1g-dev lintian appstream appstream-util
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
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
