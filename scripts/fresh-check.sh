#!/usr/bin/env bash
# Proves the test command on a machine that has nothing: makes a minimal
# Debian 12 root with debootstrap, clones this repository's HEAD (committed
# work only) into it and runs `bash scripts/test.sh` there as root, as CI does
# on a fresh machine. Prints the test summary; the exit code is the test
# command's. Takes minutes and needs root and the network to a Debian mirror.
#
#   sudo scripts/fresh-check.sh [ROOT_DIR]
#
# ROOT_DIR (default: a new folder under /var/tmp) must not exist or be empty.
# FRESH_MIRROR sets the mirror (default http://deb.debian.org/debian);
# FRESH_KEEP=1 keeps the root afterwards (its log is ROOT_DIR/fresh-check.log).
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
root=${1:-}
if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/fresh-check.XXXXXX)
elif [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
  echo "fresh-check: $root is not empty" >&2
  exit 2
fi
mkdir -p "$root"
# It becomes the root folder: open to every user as a machine's is (mktemp
# makes it private, and the tests' unprivileged users could reach nothing).
chmod 755 "$root"
root=$(cd "$root" && pwd)

if ! command -v debootstrap >/dev/null; then
  echo "fresh-check: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "${FRESH_KEEP:-0}" != 1 ]; then
    rm -rf --one-file-system "$root"
  else
    echo "fresh-check: the root stays in $root"
  fi
}
trap cleanup EXIT

mount_into() {  # mount_into TARGET MOUNT-ARGS...
  local target="$root$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

echo "fresh-check: making a minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -20 "$root.debootstrap.log" >&2
  exit 1
}
rm -f "$root.debootstrap.log"
# The updates and security suites, as an installed Debian 12 has them.
security=${mirror%/debian}/debian-security
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"

rev=$(git -C "$repo" rev-parse HEAD)
echo "fresh-check: cloning $rev"
git clone --quiet --no-hardlinks "$repo" "$root/root/src"
git -C "$root/root/src" checkout --quiet --detach "$rev"

mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts -t devpts devpts
mount_into /dev/shm -t tmpfs tmpfs
mount_into /tmp -t tmpfs tmpfs

echo "fresh-check: running bash scripts/test.sh in the root (log: $root/fresh-check.log)"
set +e
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /root/src && bash scripts/test.sh' >"$root/fresh-check.log" 2>&1
rc=$?
set -e

echo "fresh-check: test command exit code $rc"
grep -E '^(install-deps:|fuzz-smoke:)' "$root/fresh-check.log" | cut -c1-200 || true
# ctest's list of failures and its summary, or the last lines when it never ran.
# Each ctest summary (the normal run, then the sanitizer run) up to what the
# next stage prints.
if grep -q 'tests passed' "$root/fresh-check.log"; then
  awk '/tests passed/ { on = 1 } on && (/^\[[0-9]+\/[0-9]+\]/ || /^Test project/ || /^-- /) { on = 0 } on' \
    "$root/fresh-check.log"
else
  tail -30 "$root/fresh-check.log"
fi
if [ "${FRESH_KEEP:-0}" != 1 ]; then
  cp "$root/fresh-check.log" "$root.log"
  echo "fresh-check: log kept as $root.log"
fi
exit "$rc"
