#!/usr/bin/env bash
# Installs the Debian packages needed to build and run the program; with --test, also those the
# tests, benchmarks and fuzz targets need. Does nothing when all of them are already installed.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
    qt6-translations-l10n
    # the English interface: lrelease builds it from translations/*.ts (lupdate refreshes them),
    # Qt6LinguistTools' CMake functions
    qt6-l10n-tools qt6-tools-dev
    libuchardet-dev
    # the training journal: Qt SQL's SQLite driver, and SQLite's header for reading many runs
    libqt6sql6-sqlite libsqlite3-dev
    # books: zipped FB2 and EPUB archives, PDF text
    libzip-dev libpoppler-qt6-dev
    # fonts for the reading panel and the form
    fontconfig fonts-urw-base35 fonts-liberation2
    # document conversion
    libreoffice-writer-nogui
    # the comprehension check's words not in the text: Russian from the hunspell dictionary,
    # English from SCOWL's list of common words
    hunspell-ru wamerican-small
    # background music: Qt Multimedia decodes through GStreamer (MP3, OGG, FLAC, WAV, the
    # sound of AVI and MOV/MP4 videos)
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
    # icons rendered from the SVG
    librsvg2-bin
)

test_packages=(
    # benchmarks: Google Benchmark; the screen watcher of the start-up benchmarks and the key
    # presses of the first-window one
    libbenchmark-dev libx11-dev libxext-dev xdotool
    # music tests: a private sound server with a null sink, recording, tone files (MP3s without
    # the encoder's gapless header from sox) and a video
    pulseaudio pulseaudio-utils sox libsox-fmt-mp3 lame gstreamer1.0-tools
    # a display for running under a virtual screen
    xvfb xauth
    # desktop integration and the Debian package: the menu entry and metainfo checked, the
    # package's dependencies computed from the program, the package checked by lintian, its
    # manual pages rendered
    desktop-file-utils appstream dpkg-dev file lintian man-db
    # fuzz targets (make fuzz): clang with its libFuzzer and sanitizer run-times
    clang libclang-rt-14-dev
)

if [ "${1:-}" = --test ]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
