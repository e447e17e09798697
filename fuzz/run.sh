#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (CMake option ZL_FUZZ, ASan + UBSan) in build-fuzz and
# runs one of them. Run from anywhere:
#
#   fuzz/run.sh rtf [seconds]      the RTF reader and writer (default 180 s)
#   fuzz/run.sh decode [seconds]   the text decoder
#   fuzz/run.sh books [seconds]    the FB2 and EPUB readers with their zip layer
#   fuzz/run.sh                    only build
#
# build-fuzz/fuzz/corpus-<name> collects the inputs found; fuzz/corpus/<name> holds the seeds.
# A failing input is written as build-fuzz/fuzz/crash-*, timeout-* or oom-*: reproduce it with
# `build-fuzz/fuzz/fuzz_<name> <file>`, fix, and keep it in tests/formats/data/fuzz/ (RTF inputs
# named *.rtf, decoder inputs *.bin, book inputs *.book): tst_fuzzregressions runs the same
# checks on those files and on the seeds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZL_FUZZ_BUILD_DIR:-$top/build-fuzz}

CXX=${CXX_FUZZ:-clang++} cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz -j "$(nproc 2>/dev/null || echo 2)"
[ $# -eq 0 ] && exit 0

name=$1
seconds=${2:-180}
case $name in
    rtf) options=(-dict="$top/fuzz/rtf.dict" -timeout=5) ;;
    decode) options=(-timeout=5) ;;
    books) options=(-dict="$top/fuzz/books.dict" -timeout=10) ;;
    *) echo "unknown fuzz target: $name (rtf, decode or books)" >&2; exit 2 ;;
esac
out=$build/fuzz
mkdir -p "$out/corpus-$name"
exec "$out/fuzz_$name" "${options[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix="$out/" "$out/corpus-$name" "$top/fuzz/corpus/$name"
