#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test: a
# short fuzz run of the decoders first, then the CTest suite, then the unit and
# program tests once more under the address and undefined-behaviour
# sanitizers (scripts/sanitize.sh, whose summary is the last thing printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
bash scripts/fuzz-smoke.sh
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
bash scripts/sanitize.sh
