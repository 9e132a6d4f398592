#!/usr/bin/env bash
# Installs what is needed, builds, and starts kovra-programmer. Arguments are
# passed to the program (for example -F=/path/PROG.PGK).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/kovra-programmer "$@"
