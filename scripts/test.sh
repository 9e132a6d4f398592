#!/usr/bin/env bash
# Installs what is needed, builds from nothing and runs every test: one build
# with AddressSanitizer, UndefinedBehaviorSanitizer and warnings as errors
# (the benchmarks too, compiled, not run) runs the unit, window, interop and
# fuzz-replay tests and the gallery; then the Debian package, built and
# checked unpacked; then each fuzz target briefly; besides,
# the formatting check, the rooms' include order and the rule that only the
# platform layer opens message boxes and file dialogs. CI=true: an interop
# test whose peer is missing fails instead of skipping.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
fuzz_seconds=${KOVRA_FUZZ_SECONDS:-10}
export CI=true

start=$(date +%s)
step() { printf '\n=== %s (at %ds)\n' "$*" $(($(date +%s) - start)); }

step "dependencies"
scripts/install-deps.sh

step "formatting"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror $files

step "only the platform layer shows message boxes and file dialogs"
if grep -rn -E 'QMessageBox|QFileDialog' src --include='*.cpp' --include='*.h' | grep -v '^src/platform/qt_prompts'; then
  echo "QMessageBox/QFileDialog used outside src/platform/qt_prompts" >&2
  exit 1
fi

step "includes follow the rooms' order, and core files include no Qt"
python3 scripts/check_includes.py

step "build with AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors)"
# Line tables (-g1) are all the sanitizers' reports need, and compile and
# link faster than full debug information.
scripts/build.sh build-asan -DKOVRA_WERROR=ON -DKOVRA_SANITIZE=ON -DKOVRA_BENCH=ON -DKOVRA_PCH=ON \
  -DKOVRA_TESTS_O0=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
if ldd build-asan/kovra-tool | grep -qi qt; then
  echo "kovra-tool links Qt" >&2
  exit 1
fi

step "tests (unit, window, interop, fuzz replay) under the sanitizers"
sanitizers=(ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
(cd build-asan && env "${sanitizers[@]}" ctest --output-on-failure -j"$jobs")

step "gallery"
rm -rf build-asan/gallery
env "${sanitizers[@]}" QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$(mktemp -d)" \
  build-asan/kovra-programmer --gallery build-asan/gallery >/dev/null
ls build-asan/gallery | sed 's/^/  /'

step "the Debian package: a release build of the two programs, unpacked and checked"
# Built in build-package/ without sanitizers and without the tests; its
# help window must look exactly as the gallery above shows it.
deb=$(scripts/package.sh build-package)
scripts/check_package.sh "$deb" build-asan/gallery

step "fuzz targets, ${fuzz_seconds}s each, ${jobs} at a time"
# Only the targets are built (with the whole core instrumented), not kovra-tool.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKOVRA_FUZZ=ON \
  -DKOVRA_GUI=OFF -DKOVRA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
# Each target on its own seeds' copy; its last lines are printed when it
# ends, and any target that finds a fault fails the step.
fuzz_one() {
  local target=$1 seconds=$2 name corpus status=0
  name=$(basename "$target")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$corpus" \
    >"$corpus.log" 2>&1 || status=$?
  { echo "--- $name"; tail -n 2 "$corpus.log"; }
  [ "$status" -eq 0 ] || { echo "$name found a fault (exit $status):" >&2; tail -n 40 "$corpus.log" >&2; }
  rm -rf "$corpus" "$corpus.log"
  return "$status"
}
export -f fuzz_one
printf '%s\n' build-fuzz/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$fuzz_seconds"

step "all tests passed"
