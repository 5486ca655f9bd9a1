#!/usr/bin/env bash
# Makes the Debian package from the build's install rules (cpack -G DEB, into
# a temporary folder) and checks it against the install: the same files under
# /usr, the run-time packages as its dependencies, stripped programs.
# lintian is a manual step (see README.md): it needs many packages and time.
#   tests/install/debian_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work/out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made no single .deb"; exit 1; }
deb=${debs[0]}

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$work/files.txt"
sed 's|^|usr/|' "$source_dir/tests/install/expected-files.txt" > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" || fail "the package's files differ from the install list"

depends=$(dpkg-deb -f "$deb" Depends)
while read -r package; do
  [[ ", $depends," == *", $package"[,\ ]* ]] || fail "the package does not depend on $package"
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$source_dir/scripts/runtime-packages")
[[ "$depends" == *"libc6 (>="* ]] || fail "no versioned libc6 dependency: $depends"

for program in "$work/root/usr/lib/varneta"/*; do
  if readelf -S "$program" 2>/dev/null | grep -q '\.debug_info'; then fail "$program is not stripped"; fi
done
[ "$(dpkg-deb -f "$deb" Package)" = varneta-imaging ] || fail "package name"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "debian package: all checks passed"
