#!/bin/sh
# Builds fuzz/NAME_fuzz.cpp with clang, libFuzzer, AddressSanitizer and UBSan, and fuzzes it.
#   fuzz/fuzz_target.sh NAME SECONDS SOURCE...   (sources relative to the checkout)
# Seeds come from fuzz/corpus/NAME (read only); new inputs and any crash go to $QRV_FUZZ_DIR/NAME
# (default /tmp/qrv-fuzz/NAME). Inputs go up to 64 KiB at once (-len_control=0).
set -eu
name=$1 seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
out=${QRV_FUZZ_DIR:-/tmp/qrv-fuzz}/$name
mkdir -p "$out/corpus"

sources=
for source in "$@"; do sources="$sources $root/$source"; done
# shellcheck disable=SC2086
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "$root/fuzz/${name}_fuzz.cpp" $sources -o "$out/${name}_fuzz"

"$out/${name}_fuzz" -max_total_time="$seconds" -len_control=0 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$root/fuzz/corpus/$name"
