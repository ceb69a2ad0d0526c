#!/bin/sh
# Builds the fuzz target NAME through CMake with clang, libFuzzer, AddressSanitizer and UBSan, and fuzzes it.
#   fuzz/fuzz_target.sh NAME SECONDS [LIBFUZZER OPTION...]
# The build goes to $QRV_FUZZ_BUILD (default build/fuzz), configured with QRV_FUZZ=ON the first time.
# Seeds come from fuzz/corpus/NAME (read only); new inputs and any crash go to $QRV_FUZZ_DIR/NAME
# (default /tmp/qrv-fuzz/NAME). Inputs go up to 64 KiB at once (-len_control=0); the options given here
# come after those and win.
set -eu
name=$1 seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QRV_FUZZ_BUILD:-$root/build/fuzz}
out=${QRV_FUZZ_DIR:-/tmp/qrv-fuzz}/$name
mkdir -p "$out/corpus"

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRV_FUZZ=ON \
        -DQRV_UI=OFF -DQRV_TESTS=OFF -DQRV_BENCH=OFF
fi
cmake --build "$build" --target "${name}_fuzz"

"$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -len_control=0 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/" "$@" "$out/corpus" "$root/fuzz/corpus/$name"
