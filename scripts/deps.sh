#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libx11-dev xvfb
  librsvg2-dev libcairo2-dev libfontconfig-dev libfreetype-dev
  libyaml-cpp-dev nlohmann-json3-dev
  libvorbis-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  hunspell hunspell-es libhunspell-dev
  fonts-sil-andika fontconfig
  poppler-utils sox
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  dpkg-dev file desktop-file-utils appstream
  clang
  python3-numpy python3-pil
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
