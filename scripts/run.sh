#!/usr/bin/env bash
# Starts the program in ./run, the working folder that keeps its state files. The program in the
# build tree runs portable (the file "portable" beside it), so it keeps them where it starts.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Нет дисплея (DISPLAY не задан): программа с окнами не может запуститься. No display available." >&2
    exit 1
fi
mkdir -p "$top/run"
[ -e "$top/run/Readme.rtf" ] || cp "$top/app/data/Readme.rtf" "$top/run/"
cd "$top/run"
exec "$top/build/app/zorkolist"
