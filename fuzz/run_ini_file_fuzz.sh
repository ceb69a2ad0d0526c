#!/bin/sh
# Fuzzes the INI reader and writer: fuzz/run_ini_file_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" ini_file "${1:-600}"
