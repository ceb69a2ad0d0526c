#!/bin/sh
# Fuzzes the word base reader: fuzz/run_base_file_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" base_file "${1:-600}"
