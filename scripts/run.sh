#!/usr/bin/env bash
# Installs what the project needs, builds, and runs one program of the suite:
#   scripts/run.sh [PROGRAM] [ARGUMENTS...]   (default: the viewer)
#   scripts/run.sh IMAGE                       (the viewer on that image)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
program=${1:-viewer}
if [ $# -gt 0 ] && [ -x "$build/$1/$1" ]; then
  shift
else
  program=viewer  # no program named: the viewer, on the arguments given
fi
exec "$build/$program/$program" "$@"
