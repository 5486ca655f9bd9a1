#!/usr/bin/env bash
# Installs what the project needs, builds, and runs one program of the suite:
#   scripts/run.sh [PROGRAM] [ARGUMENTS...]   (default: viewer when built, else skeleton)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
program=${1:-}
if [ -z "$program" ]; then
  if [ -x "$build/viewer/viewer" ]; then program=viewer; else program=skeleton; fi
else
  shift
fi
exec "$build/$program/$program" "$@"
