#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test: the
# CTest suite on the normal build and, beside it, a short fuzz run of the
# decoders (scripts/fuzz-smoke.sh) and the unit and program tests once more
# under the address and undefined-behaviour sanitizers (scripts/sanitize.sh).
# The end-to-end tests mostly wait on their X servers, so the side stages'
# builds use the processors they leave free (those tests wait for events, a
# busy machine makes them slower, not failed). Each side stage writes a log
# that is printed when it has ended; any stage that fails fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"

logs="$build/stages"
mkdir -p "$logs"
declare -A pids
side_stage() {
  local name=$1
  shift
  (
    start=$SECONDS status=0
    "$@" || status=$?
    echo "$name: took $((SECONDS - start)) s"
    exit "$status"
  ) >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
}
side_stage fuzz-smoke bash scripts/fuzz-smoke.sh
side_stage sanitize bash scripts/sanitize.sh

failed=()
ctest_start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || failed+=(ctest)
echo "test: ctest took $((SECONDS - ctest_start)) s"
for name in fuzz-smoke sanitize; do
  status=ok
  wait "${pids[$name]}" || { status=failed; failed+=("$name"); }
  echo "test: ---- $name $status (log: $logs/$name.log)"
  cat "$logs/$name.log"
done
if ((${#failed[@]})); then
  echo "test: failed: ${failed[*]}"
  exit 1
fi
echo "test: every stage passed"
