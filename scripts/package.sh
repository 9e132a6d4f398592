#!/usr/bin/env bash
# Builds the Debian package kovra-programmer_VERSION_amd64.deb with CPack,
# in a release build of its own (build-package/, or the folder given):
# optimised, no sanitizers, hardened as Debian builds its packages, and only
# what the package holds (no tests, no benchmarks), with the common headers
# precompiled. Prints the package's path. Further arguments go to cmake.
#   scripts/package.sh [BUILD_DIR [CMAKE_OPTION...]]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=${KOVRA_PACKAGE_JOBS:-$(nproc)}

# Debian's build flags (hardening: stack protector, fortify, relro, now),
# without the debug information that the package would strip anyway.
cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | sed 's/ -g / /; s/^-g //')
cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DBUILD_TESTING=OFF -DKOVRA_BENCH=OFF -DKOVRA_SANITIZE=OFF -DKOVRA_FUZZ=OFF -DKOVRA_GUI=ON \
  -DKOVRA_PROGRAM_PCH=ON \
  "${@:2}" >/dev/null
# The build's lines go to standard error: standard output is the path alone.
cmake --build "$dir" -j"$jobs" >&2
rm -f "$dir"/kovra-programmer_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/kovra-programmer_*_amd64.deb
