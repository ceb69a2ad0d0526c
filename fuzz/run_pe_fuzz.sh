#!/bin/sh
# Builds the language-pack reader fuzzer with clang and runs it.
#   fuzz/run_pe_fuzz.sh [SECONDS]       (default 60)
# Seeds come from fuzz/corpus/pe_strings (read only); new inputs and any crash go to $QRV_FUZZ_DIR
# (default /tmp/qrv-pe-fuzz).
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QRV_FUZZ_DIR:-/tmp/qrv-pe-fuzz}
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "$root/fuzz/pe_strings_fuzz.cpp" "$root/src/platform/pe_strings.cpp" \
    -o "$out/pe_strings_fuzz"

# 64 MiB per allocation is far above what a 16 MiB image may cost; more means an unchecked count.
"$out/pe_strings_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=64 -artifact_prefix="$out/" "$out/corpus" "$root/fuzz/corpus/pe_strings"
