#!/usr/bin/env bash
# The Debian package on a clean system: debootstrap makes a minimal Debian of this
# system's release in a private folder, and there, as a person does, apt installs the
# .deb with every dependency it declares from the Debian mirror. Then, with nothing but
# what the package brought: `vm003 --version` and a call run. With the programs of a
# desktop added (man-db, xdg-utils, python3): `man vm003` shows the page, a .prn file is
# of the print-file type and the viewer is its default application, and the Python
# module calls the library. Last, apt purges the package and none of its files is left.
# Usage: chroot.sh BUILD_DIR — exits 77 (skipped) when not root, when a tool is missing,
# when the mirror cannot be reached (VM003_DEBIAN_MIRROR, default deb.debian.org) or when
# the chroot cannot have a proc file system.
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack debootstrap chroot mount umount dpkg-deb python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: debootstrap and chroot need root"; exit 77; }
mirror=${VM003_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || { echo "SKIP: /etc/os-release names no Debian release"; exit 77; }
python3 -c "import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=15)" \
    "$mirror/dists/$suite/Release" 2> /dev/null || { echo "SKIP: the mirror $mirror cannot be reached"; exit 77; }

work=$(mktemp -d)
root=$work/root
cleanup() {
    # The proc file system must be gone before the folder is removed.
    if mountpoint -q "$root/proc" && ! umount "$root/proc"; then
        echo "could not unmount $root/proc: $work is left" >&2
        return
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; echo "FAIL: cpack did not make the package"; exit 1; }
deb=$(ls "$work"/out/vm003_*.deb)
version=$(dpkg-deb -f "$deb" Version)

# The packages this machine has already fetched (the install script's) are offered to
# debootstrap and apt in the chroot as their download cache: both still take the package
# lists from the mirror and check every file against them, but fetch only what is new.
cache=$work/cache
mkdir -p "$cache"
ln /var/cache/apt/archives/*.deb "$cache"/ 2> /dev/null || true
debootstrap --variant=minbase --cache-dir="$cache" "$suite" "$root" "$mirror" > "$work/debootstrap.log" 2>&1 \
    || { tail -20 "$work/debootstrap.log"; echo "FAIL: debootstrap did not make a Debian $suite"; exit 1; }
mount -t proc proc "$root/proc" || { echo "SKIP: the proc file system cannot be mounted in the chroot here"; exit 77; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A chroot thrown away at the end needs no file synced to disk as dpkg unpacks it.
echo force-unsafe-io > "$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
cp "$deb" "$root/tmp/"
ln "$cache"/*.deb "$root/var/cache/apt/archives/" 2> /dev/null || true
in_root apt-get update -q > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; echo "FAIL: apt-get update"; exit 1; }
in_root apt-get install -y -q "/tmp/$(basename "$deb")" > "$work/install.log" 2>&1 \
    || { tail -30 "$work/install.log"; echo "FAIL: apt did not install the package with its dependencies"; exit 1; }
echo "apt installed $(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' "$work/install.log") packages: vm003 and its dependencies"

# What the package brought is enough to run it.
[ "$(in_root vm003 --version)" = "vm003 $version" ] || fail "vm003 --version does not say vm003 $version"
words="One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only"
[ "$(in_root vm003 call NumToText 1234.56 2>&1)" = "$words" ] || fail "vm003 call NumToText failed on a clean system"

# A desktop's programs besides.
in_root apt-get install -y -q man-db xdg-utils python3 > "$work/desktop.log" 2>&1 \
    || { tail -30 "$work/desktop.log"; echo "FAIL: apt did not install man-db, xdg-utils and python3"; exit 1; }
page=$(in_root env MANWIDTH=80 man vm003 2> /dev/null || true)
[[ $page == *"report preview and printing"* ]] || fail "man vm003 does not show the page"
printf '\033@\033EBILL\r\n\f' > "$root/tmp/bill.prn"
type=$(in_root xdg-mime query filetype /tmp/bill.prn)
[ "$type" = application/vnd.epson.escp ] || fail "bill.prn is of type \"$type\", not application/vnd.epson.escp"
default=$(in_root xdg-mime query default application/vnd.epson.escp)
[ "$default" = vm003-preview.desktop ] || fail "the default application of print files is \"$default\""
from_python=$(in_root python3 -c 'import vm003; print(vm003.create("VM003.Class1").NumToText(1234.56))' 2>&1)
[ "$from_python" = "$words" ] || fail "NumToText from Python gave \"$from_python\""

# Removed, it leaves nothing behind.
in_root dpkg -L vm003 | sed 's|^/\.$||' > "$work/files"
in_root apt-get purge -y -q vm003 > "$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "apt could not purge vm003"; }
while read -r file; do
    if [ -n "$file" ] && [ -e "$root$file" ] && [ ! -d "$root$file" ]; then
        fail "$file is left after the purge"
    fi
done < "$work/files"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the package installs, works and goes on a clean Debian $suite"
