#!/usr/bin/env bash
# scripts/run.sh in a copy of the tree whose build steps and programs are
# stand-ins: which program it starts, on which arguments, and that a name that
# is neither a program nor a file lists the programs without building.
#   tests/install/run_script.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/bin" "$tree/slidemenu"
cp "$source_dir/scripts/run.sh" "$tree/scripts/"
printf '#!/bin/sh\necho deps >> "%s/steps"\n' "$tree" > "$tree/scripts/install-deps.sh"
printf '#!/bin/sh\necho cmake >> "%s/steps"\n' "$tree" > "$tree/bin/cmake"
chmod +x "$tree/bin/cmake"
for p in viewer histogram; do
  mkdir -p "$tree/$p" "$tree/build/$p"
  touch "$tree/$p/main.cpp"
  printf '#!/bin/sh\nprintf "%%s|" %s "$@" > "%s/ran"\n' "$p" "$tree" > "$tree/build/$p/$p"
  chmod +x "$tree/build/$p/$p"
done
touch "$tree/photo.jpg" "$tree/slidemenu/module.cpp"
export PATH="$tree/bin:$PATH"
# The stand-in programs are in the tree's build/, whatever the caller builds into.
unset BUILD_DIR
failures=0

# run.sh ARGS... -> expected "program|arg|...|" in ran, exit 0
expect_run() {
  local expected=$1; shift
  rm -f "$tree/ran" "$tree/steps"
  if ! (cd "$tree" && bash scripts/run.sh "$@" > /dev/null 2>&1); then
    echo "FAIL: run.sh $* exited non-zero"; failures=$((failures + 1)); return
  fi
  local got; got=$(cat "$tree/ran" 2>/dev/null || echo none)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: run.sh $*: ran '$got', expected '$expected'"; failures=$((failures + 1))
  fi
}
expect_run "viewer|"
expect_run "viewer|photo.jpg|" photo.jpg
expect_run "viewer|photo.jpg|second word|" photo.jpg "second word"
expect_run "histogram|photo.jpg|" histogram photo.jpg

# run.sh NAME -> non-zero, the programs listed, nothing built or started
expect_refused() {
  rm -f "$tree/ran" "$tree/steps"
  local out status=0
  out=$(cd "$tree" && bash scripts/run.sh "$@" 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then echo "FAIL: run.sh $* exited 0"; failures=$((failures + 1)); fi
  if ! grep -qx '  viewer' <<<"$out" || ! grep -qx '  histogram' <<<"$out"; then
    echo "FAIL: run.sh $* did not list the programs: $out"; failures=$((failures + 1))
  fi
  if grep -qx "  slidemenu" <<<"$out"; then echo "FAIL: run.sh $* listed a library"; failures=$((failures + 1)); fi
  if [ -e "$tree/ran" ] || [ -e "$tree/steps" ]; then
    echo "FAIL: run.sh $* built or started something"; failures=$((failures + 1))
  fi
}
expect_refused nosuch
expect_refused missing.jpg
expect_refused slidemenu
expect_refused ""

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "run.sh: all cases passed"
