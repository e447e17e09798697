#!/bin/sh
# peak_rss.sh PROGRAM FILE [SECONDS]: starts PROGRAM with FILE as its argument on a private X
# server (xvfb-run), in a fresh folder and home, kills it after SECONDS (default 6, no exit-time
# save) and prints its peak resident memory in KB. Works for any reader that takes a file.
set -eu
program=$1
case $program in */*) program=$(realpath "$program") ;; esac
file=$(realpath "$2")
seconds=${3:-6}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
HOME="$dir" XDG_DATA_HOME="$dir/share" XDG_RUNTIME_DIR="$dir" xvfb-run -a \
    /usr/bin/time -f '%M' -o "$dir/rss" \
    sh -c "\"$program\" \"$file\" >/dev/null 2>&1 & p=\$!; sleep $seconds; kill -9 \$p; wait \$p 2>/dev/null || true" 2>/dev/null
echo "$(tail -1 "$dir/rss") KB peak: $program $file"
