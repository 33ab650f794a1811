#!/usr/bin/env bash
# Runs a command of this tree inside a fresh minimal Debian system: the
# release is made once by debootstrap (minbase) into DIR, the kernel's file
# systems are mounted into it for the run and unmounted after, and the tree
# (its tracked files and the new ones git does not ignore, as copy_tree.sh
# copies it) is copied to /home/velmorade/tree inside, afresh each time, so
# that no build of this machine is reused. The command runs as root or, with
# --user, as the user "velmorade" with password-less sudo, as a new user
# would. Needs root (debootstrap, chroot, mount) on a Debian-like system.
# Usage: in_chroot.sh [--user] RELEASE DIR COMMAND...
#   RELEASE  bookworm, trixie, unstable, ... (a suite of the mirror)
#   DIR      where the system is (made when it has no /usr/bin/apt-get)
#   COMMAND  run in the copy of the tree, e.g. ./dev.sh test
# The mirror is VELMORADE_MIRROR (http://deb.debian.org/debian). CI=true and
# the jobs' bounds (CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL) and
# VELMORADE_TEST_EXCLUDE pass into the system. Ends with the command's status.
set -euo pipefail
as_user=false
if [ "${1:-}" = --user ]; then as_user=true; shift; fi
[ $# -ge 3 ] || { echo "usage: $0 [--user] RELEASE DIR COMMAND..." >&2; exit 2; }
release=$1 dir=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
mirror=${VELMORADE_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "in_chroot.sh: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "in_chroot.sh: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

made_here=false
if [ ! -x "$dir/usr/bin/apt-get" ]; then
    made_here=true
    echo "== debootstrap --variant=minbase $release $dir"
    mkdir -p "$dir"
    debootstrap --variant=minbase "$release" "$dir" "$mirror" >"$dir.debootstrap.log" 2>&1 ||
        { tail -n 30 "$dir.debootstrap.log" >&2; echo "in_chroot.sh: debootstrap $release failed" >&2; exit 1; }
fi
# unstable and testing: the mirror may be a snapshot whose Release file is
# past its Valid-Until date; apt would then refuse every index of it. The
# signatures are still checked.
case $release in
unstable | sid | testing | forky)
    echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/99velmorade-snapshot" ;;
esac
# Names resolve as here; no service is started by a package's installation.
cp /etc/resolv.conf "$dir/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
chmod 755 "$dir/usr/sbin/policy-rc.d"

mounted=()
cleanup() {
    local i p root
    # A system made by this run is this run's alone: what its tests left
    # running in it (a forked bus daemon of a failed test, say) is ended,
    # found by its root directory, so that the file systems can go.
    if $made_here; then
        root=$(cd "$dir" && pwd -P)
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
        done
        sleep 0.5
    fi
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
mount_into() { # TARGET MOUNT-ARGS...
    local target=$dir$1
    shift
    mountpoint -q "$target" && return 0
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}
mount_into /proc -t proc proc
mount_into /sys -t sysfs sys
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
mount_into /dev/shm -t tmpfs -o mode=1777 shm

home=/home/velmorade
tree=$home/tree
rm -rf "${dir:?}$tree"
"$src/packaging/copy_tree.sh" "$src" "$dir$tree"

envs=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb LANG=C.UTF-8)
for v in CI CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL VELMORADE_TEST_EXCLUDE; do
    [ -z "${!v:-}" ] || envs+=("$v=${!v}")
done
quoted=$(printf '%q ' "$@")
if $as_user; then
    # A user as the installer makes one, in the sudo group, with sudo
    # asking no password (the runs have no terminal to ask on).
    if ! chroot "$dir" id velmorade >/dev/null 2>&1; then
        chroot "$dir" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive chroot "$dir" apt-get install -y -qq --no-install-recommends sudo >/dev/null
        chroot "$dir" useradd --create-home --home-dir "$home" --shell /bin/bash --groups sudo velmorade
        echo 'velmorade ALL=(ALL) NOPASSWD: ALL' >"$dir/etc/sudoers.d/velmorade"
        chmod 440 "$dir/etc/sudoers.d/velmorade"
    fi
    chroot "$dir" chown -R velmorade: "$tree"
    status=0
    chroot "$dir" /usr/bin/env -i "${envs[@]}" HOME="$home" USER=velmorade LOGNAME=velmorade \
        /usr/sbin/runuser -u velmorade -- /bin/bash -c "cd $tree && $quoted" </dev/null || status=$?
else
    status=0
    chroot "$dir" /usr/bin/env -i "${envs[@]}" HOME=/root USER=root LOGNAME=root \
        /bin/bash -c "cd $tree && $quoted" </dev/null || status=$?
fi
exit "$status"
