#!/usr/bin/env bash
# Checks a built package as a user's machine would see it: unpacked into a
# scratch root (dpkg -x, nothing installed), both programs run from there,
# the installed program finds the installed manual, the desktop entry,
# metainfo, file type, icons, man pages and completion are valid, and
# lintian reports no error.
#   scripts/check_package.sh PACKAGE.deb [REFERENCE_GALLERY]
# REFERENCE_GALLERY: a gallery rendered by a build of the same sources
# (build-asan/gallery in CI); the installed program's help window must look
# exactly as it does there.
set -euo pipefail
deb=$(realpath "$1")
reference=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
fail() { echo "package check: $*" >&2; exit 1; }

dpkg -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
bin=$root/usr/bin
share=$root/usr/share

echo "--- --version of both programs (the second without a display)"
[ "$("$bin/kovra-tool" --version)" = "kovra-tool (Kovra Programmer) $version" ] ||
  fail "kovra-tool --version does not say $version"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin/kovra-programmer" --version) ||
  fail "kovra-programmer --version failed without a display"
[ "$out" = "kovra-programmer (Kovra Programmer) $version" ] ||
  fail "kovra-programmer --version said: $out"
echo "  $out"

echo "--- the installed program's gallery, with the installed manual"
gallery() {
  env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
    "$bin/kovra-programmer" --gallery "$1" >/dev/null 2>"$1.log" ||
    { cat "$1.log" >&2; fail "the gallery failed"; }
}
gallery "$scratch/gallery"
# The help window is titled after the program: "Kovra Programmer V1.17 Help".
help_png=$(ls "$scratch/gallery" | grep -x 'Kovra Programmer V[0-9.]* Help\.png' || true)
[ -n "$help_png" ] || fail "the gallery has no help window"
echo "  $(ls "$scratch/gallery" | wc -l) pictures, the help window in \"$help_png\""
# Without the manual the same window looks different: the picture shows
# whether the manual was read.
mv "$share/kovra-programmer/help" "$scratch/help-away"
gallery "$scratch/gallery-without"
mv "$scratch/help-away" "$share/kovra-programmer/help"
if cmp -s "$scratch/gallery/$help_png" "$scratch/gallery-without/$help_png"; then
  fail "the help window looks the same without the installed manual"
fi
if [ -n "$reference" ]; then
  cmp -s "$scratch/gallery/$help_png" "$reference/$help_png" ||
    fail "the installed help window differs from $reference/$help_png"
  echo "  the help window is the same as in $reference"
fi

echo "--- desktop entry, metainfo, file type, icons, completion"
desktop=$(ls "$share"/applications/*.desktop)
desktop-file-validate "$desktop"
grep -qx 'Exec=kovra-programmer -F=%f' "$desktop" || fail "the desktop entry's Exec"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
mkdir -p "$scratch/mime/packages"
cp "$share"/mime/packages/*.xml "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database refused the file type"
type=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$desktop")
grep -q "^50:$type:\*\.pgk$" "$scratch/mime/globs2" || fail "no *.PGK glob for $type"
for png in "$share"/icons/hicolor/*x*/apps/kovra-programmer.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG"
done
[ -f "$share/icons/hicolor/scalable/apps/kovra-programmer.svg" ] || fail "no SVG icon"
bash -n "$share/bash-completion/completions/kovra-tool"
bash -c "source '$share/bash-completion/completions/kovra-tool' && complete -p kovra-tool" >/dev/null

echo "--- man pages"
for page in "$share"/man/man1/kovra-programmer.1.gz "$share"/man/man1/kovra-tool.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  [ "$(MANWIDTH=80 man -l "$page" 2>/dev/null | wc -l)" -gt 20 ] || fail "$(basename "$page") is empty"
done

echo "--- lintian"
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v -e '^running with root privileges' -e '^$' || true
[ "$status" -eq 0 ] || fail "lintian reports errors"
echo "package check passed: $(basename "$deb")"
