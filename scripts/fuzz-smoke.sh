#!/usr/bin/env bash
# Builds the decoder fuzz targets with clang and runs each a few seconds on its
# seed corpus: a quick check that no known input shape crashes a decoder.
# FUZZ_SECONDS per target (default 4), FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ not installed, skipped"
  exit 0
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-4}
cmake -S platform/fuzz -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Quiet when it builds; the compiler's messages when it does not.
if ! cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1; then
  echo "fuzz-smoke: the fuzz targets do not build; see $build/build.log"
  grep -E -A5 'error|FAILED' "$build/build.log" | head -n 60
  exit 1
fi
bash platform/fuzz/make_seeds.sh "$build/seeds" >/dev/null 2>&1
# The targets run side by side (each fuzzer is one thread); each one's
# outcome is read from its own exit status once all have ended.
targets=(bmp jpeg png gif tiff ico exif)
declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # Inputs that once failed run first, every time.
  regressions=()
  [ -d "platform/fuzz/regressions/$t" ] && regressions=("platform/fuzz/regressions/$t")
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix="$build/crash-$t-" "$build/corpus/$t" "$build/seeds/$t" "${regressions[@]}" \
    >"$build/fuzz_$t.log" 2>&1 &
  pids[$t]=$!
done
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    echo "fuzz-smoke: fuzz_$t ok, $(grep -o 'Done [0-9]* runs' "$build/fuzz_$t.log" || true)"
  else
    echo "fuzz-smoke: fuzz_$t failed; see $build/fuzz_$t.log"
    tail -n 30 "$build/fuzz_$t.log"
    failed=1
  fi
done
exit "$failed"
