#!/usr/bin/env bash
# Builds the libFuzzer targets of the formats library with clang (ASan + UBSan) into fuzz/out.
# Not part of the normal build. Run from anywhere:
#
#   fuzz/build.sh
#   fuzz/out/fuzz_rtf -dict=fuzz/rtf.dict -max_total_time=180 -rss_limit_mb=2048 -timeout=5 \
#       fuzz/out/corpus-rtf fuzz/corpus/rtf
#   fuzz/out/fuzz_decode -max_total_time=180 -rss_limit_mb=2048 -timeout=5 \
#       fuzz/out/corpus-decode fuzz/corpus/decode
#   fuzz/out/fuzz_books -dict=fuzz/books.dict -max_total_time=180 -rss_limit_mb=2048 -timeout=10 \
#       fuzz/out/corpus-books fuzz/corpus/books
#
# The first folder collects the inputs found; fuzz/corpus holds the seeds. A failing input is
# written as crash-*, timeout-* or oom-* in the current folder: reproduce it with
# `fuzz/out/fuzz_rtf <file>`, fix, and keep it in tests/formats/data/fuzz/ (RTF inputs named
# *.rtf, decoder inputs *.bin, book inputs *.book): test_fuzz_regressions runs the same checks on
# those files and on the seeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
out="$here/out"
mkdir -p "$out"

cxx=${CXX_FUZZ:-clang++}
read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Core Qt6Gui uchardet)"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -DQT_NO_CAST_FROM_ASCII -DQT_NO_KEYWORDS -I"$top/formats")

"$cxx" "${flags[@]}" -o "$out/fuzz_rtf" "$here/fuzz_rtf.cpp" \
    "$top/formats/RtfReader.cpp" "$top/formats/RtfWriter.cpp" "${qt[@]}"
"$cxx" "${flags[@]}" -o "$out/fuzz_decode" "$here/fuzz_decode.cpp" \
    "$top/formats/TextDecoder.cpp" "${qt[@]}"
read -r -a zip <<<"$(pkg-config --cflags --libs libzip)"
"$cxx" "${flags[@]}" -o "$out/fuzz_books" "$here/fuzz_books.cpp" \
    "$top/formats/Fb2Reader.cpp" "$top/formats/EpubReader.cpp" "$top/formats/ZipArchive.cpp" \
    "$top/formats/ParagraphCollector.cpp" "$top/formats/MarkupLimits.cpp" \
    "$top/formats/BookControl.cpp" "${qt[@]}" "${zip[@]}"
echo "Built $out/fuzz_rtf, $out/fuzz_decode and $out/fuzz_books"
