#!/bin/sh
# Fuzzes the progress journal's reader: fuzz/run_journal_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" journal "${1:-600}"
