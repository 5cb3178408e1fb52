#!/usr/bin/env bash
# The Debian package as a person gets it: cpack makes the .deb from the build tree, dpkg
# installs it into a private root, and the installed tree is checked as it is used:
# every file in its place and nothing outside /usr; no RPATH; every library the
# programs and libraries need resolves, and each comes from a package the .deb depends
# on, all of which this system has; `vm003 --version` and a call run from the installed
# tree; a C program builds with the installed header and pkg-config file and runs;
# `man` shows each page; the desktop files validate, a .prn file (and a file starting
# with ESC @) is of the print-file type, and the viewer is its default application.
# Usage: deb.sh BUILD_DIR — exits 77 (skipped) when a tool is missing.
set -euo pipefail
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps readelf ldd cc pkg-config man xdg-mime gio update-mime-database \
    update-desktop-database desktop-file-validate xmllint; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: dpkg --root installs as root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; echo "FAIL: cpack did not make the package"; exit 1; }
deb=$(ls "$work"/out/vm003_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

# Every file under /usr; the CUPS filter and MIME files where Debian's CUPS looks.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/contents"
grep -v -e '^/$' -e '^/usr/' "$work/contents" && fail "files outside /usr (above)"

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The dependencies are this system's own packages, checked below. The root has no shell
# for the maintainer scripts (ldconfig after the libraries): they run on this system.
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" > "$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log"; echo "FAIL: dpkg did not install the package"; exit 1; }
dpkg --root="$root" -s vm003 | grep -q '^Status: install ok installed' || fail "dpkg does not list vm003 as installed"

arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || gcc -print-multiarch)
libdir=/usr/lib/$arch
expected=(/usr/bin/vm003 /usr/libexec/vm003/vm003-qt /usr/include/vm003.h "$libdir/pkgconfig/vm003.pc"
    /usr/lib/cups/filter/vm003-escp-filter /usr/share/cups/mime/vm003.types
    /usr/share/cups/mime/vm003.convs /usr/share/applications/vm003-preview.desktop
    /usr/share/applications/vm003-browse.desktop /usr/share/mime/packages/vm003.xml
    /usr/share/icons/hicolor/scalable/apps/vm003.svg)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/vm003.png")
done
for page in "$repo"/docs/man/*.1; do
    expected+=("/usr/share/man/man1/$(basename "$page").gz")
done
for file in "${expected[@]}"; do
    [ -f "$root$file" ] || fail "$file is not installed"
done
# Each library under its SONAME (what programs linked with it load) and under the name
# the linker and pkg-config's -l find, both leading to the one file.
for name in vm003 vm vrepod; do
    soname=$(readelf -d "$root$libdir/lib$name.so" 2> /dev/null | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "lib$name.so.1" ] || fail "lib$name.so has the SONAME \"$soname\", not lib$name.so.1"
    [ -e "$root$libdir/$soname" ] && [ "$(readlink -f "$root$libdir/$soname")" = "$(readlink -f "$root$libdir/lib$name.so")" ] \
        || fail "lib$name.so and its SONAME $soname are not the same installed file"
done
dpkg-deb -e "$deb" "$work/control"
for name in vm003 vm vrepod; do
    grep -qx "lib$name 1 vm003 (>= $(dpkg-deb -f "$deb" Version))" "$work/control/shlibs" \
        || fail "the package's shlibs file does not give lib$name.so.1 to packages built against it"
done
[ -x "$root/usr/lib/cups/filter/vm003-escp-filter" ] || fail "the CUPS filter is not executable"
for size in 16 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/vm003.png" | grep -q "PNG image data, $size x $size" \
        || fail "the ${size}x${size} icon is not a PNG of that size"
done

# Libraries: each ELF file's needs resolve, with no RPATH, from packages the .deb names.
dep_names=" $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | tr '\n' ' ') "
elves=("$root/usr/bin/vm003" "$root/usr/libexec/vm003/vm003-qt" "$root/usr/lib/cups/filter/vm003-escp-filter"
    "$root$libdir"/lib*.so)
for elf in "${elves[@]}"; do
    name=${elf#"$root"}
    readelf -d "$elf" | grep -qE '\((RPATH|RUNPATH)\)' && fail "$name has an RPATH"
    ldd "$elf" > "$work/ldd" 2>&1 || fail "ldd $name failed: $(cat "$work/ldd")"
    grep -q 'not found' "$work/ldd" && fail "$name needs libraries not found: $(grep 'not found' "$work/ldd")"
    for needed in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v lib="$needed" '$1 == lib && $3 ~ /^\// {print $3}' "$work/ldd")
        [ -n "$path" ] || continue
        owner=$(dpkg -S "$path" 2> /dev/null || dpkg -S "/usr$path" 2> /dev/null || dpkg -S "${path#/usr}" 2> /dev/null \
            || true)
        package=${owner%%:*}
        [ -n "$package" ] || { fail "$name needs $path, which no package owns"; continue; }
        [[ $dep_names == *" $package "* ]] || fail "$name needs $needed from $package, which Depends does not name"
    done
done
# Every dependency is satisfied here (one alternative of each, in the version asked).
IFS=',' read -ra clauses <<< "$depends"
for clause in "${clauses[@]}"; do
    satisfied=0
    IFS='|' read -ra alternatives <<< "$clause"
    for alternative in "${alternatives[@]}"; do
        package=$(echo "$alternative" | sed 's/(.*//; s/[[:space:]]//g')
        relation=$(echo "$alternative" | sed -n 's/.*(\(.*\)).*/\1/p')
        version=$(dpkg-query -W -f='${Version}' "$package" 2> /dev/null || true)
        [ -n "$version" ] || continue
        if [ -z "$relation" ] || dpkg --compare-versions "$version" ${relation% *} ${relation#* }; then
            satisfied=1
        fi
    done
    [ "$satisfied" -eq 1 ] || fail "the dependency \"$(echo "$clause" | xargs)\" is not installed here"
done

# The installed programs run.
export VM003_ROOT=$work/vmroot HOME=$work/home
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
version=$("$root/usr/bin/vm003" --version) || fail "vm003 --version failed"
[ "$version" = "vm003 $(dpkg-deb -f "$deb" Version)" ] || fail "vm003 --version says \"$version\""
words="One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only"
[ "$("$root/usr/bin/vm003" call NumToText 1234.56)" = "$words" ] || fail "vm003 call from the installed tree failed"
export PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root$libdir/pkgconfig
# shellcheck disable=SC2046
if cc -o "$work/amount_in_words" "$repo/tests/package/amount_in_words.c" $(pkg-config --cflags --libs vm003) \
    2> "$work/cc.log"; then
    [ "$(LD_LIBRARY_PATH=$root$libdir "$work/amount_in_words" 1234.56)" = "$words" ] \
        || fail "a program linked with the installed libvm003.so did not print the amount in words"
else
    fail "a C program does not build with the installed header and vm003.pc: $(cat "$work/cc.log")"
fi
unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
grep -qx "prefix=/usr" "$root$libdir/pkgconfig/vm003.pc" || fail "vm003.pc does not name the prefix /usr"

# The manual: `man vm003` finds the page, and every page renders without a warning.
MANPATH=$root/usr/share/man MANWIDTH=80 man vm003 2> /dev/null | grep -q "report preview and printing" \
    || fail "man vm003 does not show the page"
for page in "$root"/usr/share/man/man1/*.1*; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
done

# The desktop: the files validate, the MIME database is built from the installed type,
# and the viewer is the default application of print files.
for desktop in "$root"/usr/share/applications/*.desktop; do
    desktop-file-validate "$desktop" || fail "$(basename "$desktop") does not validate"
done
xmllint --noout "$root/usr/share/mime/packages/vm003.xml" || fail "vm003.xml is not well-formed"
# The triggers of shared-mime-info and desktop-file-utils do this on a real install.
export XDG_DATA_DIRS=$root/usr/share:/usr/share XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
export XDG_CURRENT_DESKTOP=X-Generic
update-mime-database "$root/usr/share/mime" 2>&1 | tee "$work/mime.log"
[ -s "$work/mime.log" ] && fail "update-mime-database warned about vm003.xml"
update-desktop-database "$root/usr/share/applications"
cp "$repo/examples/sample-bill.prn" "$work/bill.prn"
printf '\033@\033EBILL\r\n\f' > "$work/no-extension"
for file in bill.prn no-extension; do
    type=$(gio info -a standard::content-type "$work/$file" | sed -n 's/.*standard::content-type: //p')
    [ "$type" = application/vnd.epson.escp ] || fail "$file is of type \"$type\", not application/vnd.epson.escp"
done
default=$(xdg-mime query default application/vnd.epson.escp)
[ "$default" = vm003-preview.desktop ] || fail "the default application of print files is \"$default\""

# The Python module imports from the installed tree and calls the installed library.
grep -qx '/usr/lib/python3/dist-packages/vm003/__init__.py' "$work/contents" \
    || fail "the package has no Python module vm003"
PYTHONPATH=$root/usr/lib/python3/dist-packages LD_LIBRARY_PATH=$root$libdir python3 -c "import vm003" \
    || fail "python3 -c \"import vm003\" failed from the installed tree"
from_python=$(PYTHONPATH=$root/usr/lib/python3/dist-packages LD_LIBRARY_PATH=$root$libdir \
    python3 -c 'import vm003; print(vm003.create("VM003.Class1").NumToText(1234.56))' 2>&1)
[ "$from_python" = "$words" ] || fail "NumToText from Python gave \"$from_python\""

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the package installs and works: $(wc -l < "$work/contents") entries"
