#!/bin/sh
# Fuzzes the language pack compiler, its packs read back by the program's reader:
# fuzz/run_rc_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" rc "${1:-600}"
