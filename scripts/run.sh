#!/usr/bin/env bash
# Installs what the project needs, builds, and runs one program of the suite:
#   scripts/run.sh [PROGRAM] [ARGUMENTS...]   (default: the viewer)
#   scripts/run.sh IMAGE                       (the viewer on that image)
set -euo pipefail
cd "$(dirname "$0")/.."

# The programs are the folders with a main(); asked before building, so a
# mistyped name fails at once instead of after a build.
programs() {
  for main in */main.cpp; do
    [ -f "$main" ] && printf '%s\n' "${main%/main.cpp}"
  done
}
is_program() {
  [ -n "$1" ] && programs | grep -qxF -- "$1"
}

program=viewer
if [ $# -gt 0 ]; then
  if is_program "$1"; then
    program=$1
    shift
  elif [ ! -f "$1" ]; then
    {
      echo "run.sh: '$1' is neither a program nor an existing file."
      echo "Programs:"
      programs | sed 's/^/  /'
    } >&2
    exit 2
  fi
  # A file: the viewer, on the arguments given.
fi

bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exec "$build/$program/$program" "$@"
