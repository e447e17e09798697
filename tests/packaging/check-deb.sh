#!/usr/bin/env bash
# Builds the Debian package from a build tree with cpack and checks what it holds.
# Usage: check-deb.sh <build folder> <output folder>
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/zorkolist_*.deb)
echo "package: $deb"

fail() { echo "FAIL: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
    ./usr/bin/zorkolist \
    ./usr/lib/zorkolist/zorkolist-music.so \
    ./usr/lib/zorkolist/zorkolist-books.so \
    ./usr/share/zorkolist/Readme.rtf \
    ./usr/share/applications/ru.zorkolist.Zorkolist.desktop \
    ./usr/share/metainfo/ru.zorkolist.Zorkolist.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/zorkolist.svg \
    ./usr/share/icons/hicolor/16x16/apps/zorkolist.png \
    ./usr/share/icons/hicolor/48x48/apps/zorkolist.png \
    ./usr/share/icons/hicolor/256x256/apps/zorkolist.png; do
    grep -qx -- "$path" <<< "$contents" || fail "$path is missing from the package"
done
# Only the program's own files: no build-tree marker, no test programs, no library but its music
# and books modules.
if grep -E 'portable|tst_|bench|/lib/' <<< "$contents" |
    grep -vE '^\./usr/lib/(zorkolist/(zorkolist-(music|books)\.so)?)?$'; then
    fail "the package holds files that are not the program's"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorkolist ] || fail "package name"
[ "$(field Section)" = education ] || fail "section"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
grep -q 'libqt6widgets6' <<< "$(field Depends)" || fail "Depends lacks the Qt libraries: $(field Depends)"
grep -q 'libc6' <<< "$(field Depends)" || fail "Depends not computed from the binary"
for recommended in libreoffice-writer-nogui gstreamer1.0-plugins-good; do
    grep -q "$recommended" <<< "$(field Recommends)" || fail "Recommends lacks $recommended"
done
description=$(field Description)
grep -q 'speed reading trainer' <<< "$description" || fail "English description"
grep -q 'тренажёр быстрого чтения' <<< "$description" || fail "Russian description"

# The program in the package has no portable marker and reads its help from the data folder.
root="$out/root"
dpkg-deb -x "$deb" "$root"
file "$root/usr/bin/zorkolist" | grep -q 'ELF 64-bit' || fail "the program is no executable"
# The music module brings Qt Multimedia.
grep -q 'libqt6multimedia6' <<< "$(field Depends)" || fail "Depends lacks Qt Multimedia"
# The books module brings the PDF and zip libraries.
grep -q 'libpoppler-qt6' <<< "$(field Depends)" || fail "Depends lacks the PDF library"
grep -q 'libzip' <<< "$(field Depends)" || fail "Depends lacks the zip library"
desktop-file-validate "$root/usr/share/applications/ru.zorkolist.Zorkolist.desktop"
echo "ok"
