#!/usr/bin/env bash
# Installs the Debian packages the project needs to build and test, with
# apt-get (as root, or through sudo). Packages already there are skipped.
# librsvg2-bin renders the icon's PNG sizes; dpkg-dev builds the package
# (dpkg-shlibdeps, dpkg-buildflags); file, man-db, desktop-file-utils,
# appstream, shared-mime-info and lintian check it.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-noto-mono
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth socat lrzsz shapelib gdal-bin python3-dbfread
  librsvg2-bin dpkg-dev file man-db desktop-file-utils appstream shared-mime-info lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
