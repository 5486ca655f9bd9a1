#!/usr/bin/env bash
# Builds the unit and program tests once more with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them: a bad memory access, undefined
# behaviour or a leak fails the test that met it. The end-to-end and install
# tests stay on the normal build. SANITIZE_BUILD_DIR (default build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SANITIZE_BUILD_DIR:-build-sanitize}
compilers=()
# clang checks more than gcc: loads of enumeration values, and the one
# definition rule across the program and the libraries it loads.
if command -v clang++ >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  # lld links the big test binaries in a fraction of the time.
  if command -v ld.lld >/dev/null; then
    for kind in EXE SHARED MODULE; do compilers+=("-DCMAKE_${kind}_LINKER_FLAGS=-fuse-ld=lld"); done
  fi
fi
# Unoptimised, with line tables only: half the compile time of -O2 -g, every
# access still checked (none optimised away) and every report still naming
# file and line. NDEBUG as in the normal build.
flags="-O0 -gline-tables-only -DNDEBUG"
# GLib's slice allocator cuts objects out of larger blocks; with one malloc
# each, a forgotten GLib object is seen as leaked.
export G_SLICE=always-malloc
# Full stacks through libraries built without frame pointers, so that a
# suppression can name the library a leak was made in.
leaks=1
# The leak checker stops the process's threads through ptrace; where a
# container forbids that it cannot run at all, and the other checks still can.
probe=$(mktemp -d)
cxx=$(command -v clang++ || command -v g++)
echo 'int main() { return 0; }' >"$probe/p.cpp"
if "$cxx" -fsanitize=address "$probe/p.cpp" -o "$probe/p" 2>/dev/null &&
    ! ASAN_OPTIONS=detect_leaks=1 "$probe/p" >/dev/null 2>&1; then
  echo "sanitize: the leak checker cannot run here (no ptrace?); leaks are not counted"
  leaks=0
fi
rm -rf "$probe"
# Reports name functions through llvm-symbolizer (installed with the
# dependencies). Without it the sanitizers would print a warning into every
# stderr a test reads, whenever they symbolize; they give module offsets then.
symbolize=1
command -v llvm-symbolizer >/dev/null || symbolize=0
export ASAN_OPTIONS=detect_leaks=$leaks:fast_unwind_on_malloc=0:symbolize=$symbolize
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLATFORM_SANITIZE=ON \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "${compilers[@]}" >/dev/null
# Quiet when it builds; the compiler's messages when it does not.
if ! cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1; then
  echo "sanitize: the sanitizer build failed; see $build/build.log"
  grep -E -A5 'error|FAILED' "$build/build.log" | head -n 60
  exit 1
fi
echo "sanitize: built in $build"
cd "$build"
# The install tree, the package and the run script are checked on the normal
# build: they hold no code of their own.
ctest --label-exclude e2e --exclude-regex '^install_' --output-on-failure --parallel "$(nproc)" --timeout 600
