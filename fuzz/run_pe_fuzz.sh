#!/bin/sh
# Fuzzes the language pack reader: fuzz/run_pe_fuzz.sh [SECONDS] (default 60).
# 64 MiB per allocation is far above what a 16 MiB image may cost; more means an unchecked count.
exec "$(dirname "$0")/fuzz_target.sh" pe_strings "${1:-60}" -max_len=16384 -rss_limit_mb=1024 -malloc_limit_mb=64
