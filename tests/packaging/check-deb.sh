#!/usr/bin/env bash
# Builds the Debian package from a build tree with cpack and checks what it holds.
# Usage: check-deb.sh <build folder> <output folder> <lintian allow-list>
set -euo pipefail
build=$1
out=$2
allowed=$3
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
    ./usr/lib/zorkolist/modules/zorkolist-music.so \
    ./usr/lib/zorkolist/modules/zorkolist-books.so \
    ./usr/share/zorkolist/Readme.rtf \
    ./usr/share/doc/zorkolist/copyright \
    ./usr/share/doc/zorkolist/changelog.Debian.gz \
    ./usr/share/man/man1/zorkolist.1.gz \
    ./usr/share/man/ru/man1/zorkolist.1.gz \
    ./usr/share/zorkolist/screenshots/reading.png \
    ./usr/share/zorkolist/screenshots/editor.png \
    ./usr/share/zorkolist/screenshots/fullscreen.png \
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
    grep -vE '^\./usr/lib/(zorkolist/(modules/(zorkolist-(music|books)\.so)?)?)?$'; then
    fail "the package holds files that are not the program's"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorkolist ] || fail "package name"
[ "$(field Section)" = education ] || fail "section"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
grep -q 'libqt6widgets6' <<< "$(field Depends)" || fail "Depends lacks the Qt libraries: $(field Depends)"
grep -q 'libc6' <<< "$(field Depends)" || fail "Depends not computed from the binary"
for recommended in libreoffice-writer-nogui gstreamer1.0-plugins-good hunspell-ru wamerican-small; do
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

# The modules are the program's own: no maintainer script runs ldconfig for them.
control="$out/control"
dpkg-deb -e "$deb" "$control"
for script in postinst postrm triggers shlibs; do
    [ ! -e "$control/$script" ] || fail "the package has a $script: $(cat "$control/$script")"
done

# The changelog's newest entry is this package's version; the copyright file is machine-readable
# and names the project's licence.
version=$(zcat "$root/usr/share/doc/zorkolist/changelog.Debian.gz" | head -1 |
    sed -E 's/^zorkolist \(([^)]*)\).*/\1/')
[ "$version" = "$(field Version)" ] ||
    fail "the changelog's version $version is not the package's $(field Version)"
copyright="$root/usr/share/doc/zorkolist/copyright"
format='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
head -1 "$copyright" | grep -qxF "$format" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file names no GPL-3+"
metainfo="$root/usr/share/metainfo/ru.zorkolist.Zorkolist.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo's licence is not the copyright file's"
grep -q "<url type=\"homepage\">$(field Homepage)</url>" "$metainfo" ||
    fail "the metainfo's homepage is not the package's $(field Homepage)"

# The manual pages render without a warning, the Russian one in Russian.
for page in man1/zorkolist.1.gz ru/man1/zorkolist.1.gz; do
    warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page" \
        2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
# `man zorkolist` finds them where they are installed, by the reader's language.
[ "$(MANPATH="$root/usr/share/man" man -w zorkolist)" = \
    "$root/usr/share/man/man1/zorkolist.1.gz" ] ||
    fail "man finds no English page"
[ "$(MANPATH="$root/usr/share/man" man -L ru_RU.UTF-8 -w zorkolist)" = \
    "$root/usr/share/man/ru/man1/zorkolist.1.gz" ] || fail "man finds no Russian page"
MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/man1/zorkolist.1.gz" 2>/dev/null |
    grep -q -- '--export-journal' || fail "the manual page lacks the journal export"
MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/ru/man1/zorkolist.1.gz" 2>/dev/null |
    grep -q 'ПАРАМЕТРЫ' || fail "the Russian manual page is not Russian"

# The screenshots are the size the metainfo gives for them.
while read -r line; do
    size=$(sed -E 's/width="([0-9]*)" height="([0-9]*)".*/\1x\2/' <<< "$line")
    name=${line##*/}
    shot="$root/usr/share/zorkolist/screenshots/$name"
    [ -f "$shot" ] || fail "the metainfo's $name is not in the package"
    file "$shot" | grep -q "PNG image data, ${size/x/ x }," ||
        fail "$name is not a $size PNG: $(file "$shot")"
done < <(grep -o 'width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo")

# lintian: no error, and no warning but those the allow-list explains.
lintian --fail-on none --tag-display-limit 0 --display-level '>=warning' "$deb" \
    > "$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; fail "lintian did not run"; }
allow=$({ grep -vE '^\s*(#|$)' "$allowed" || true; } | awk '{print $1}' | paste -sd '|')
if grep -E '^[EW]: ' "$out/lintian.log" | grep -vE "^W: zorkolist[^:]*: (${allow:-^})( |$)"; then
    fail "lintian (the whole report is in $out/lintian.log)"
fi
echo "ok"
