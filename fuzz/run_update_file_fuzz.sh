#!/bin/sh
# Fuzzes the update file parser: fuzz/run_update_file_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" update_file "${1:-600}"
