#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git clang clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev libfmt-dev libboost-dev libboost-system-dev
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libsecret-1-dev libsecret-tools gnome-keyring dbus dbus-bin dbus-x11 libglib2.0-bin
  libsdl2-dev libepoxy-dev libegl1 libegl-mesa0 libgl1-mesa-dri xvfb xauth
  libfreetype-dev libharfbuzz-dev libfribidi-dev libstb-dev fonts-dejavu-core fonts-noto-core
  libsdl2-mixer-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  nginx python3-websockets
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
