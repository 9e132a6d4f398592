#!/bin/sh
# kovra-programmer --version answers with no display at all: it must not
# need the window system (whose absence would end the program at once).
#   version_test.sh KOVRA_PROGRAMMER VERSION
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$1" --version) || {
  echo "kovra-programmer --version ended with status $?" >&2
  exit 1
}
[ "$out" = "kovra-programmer (Kovra Programmer) $2" ] || {
  echo "kovra-programmer --version printed: $out" >&2
  exit 1
}
