#!/bin/sh
# Fuzzes the editor's Anki package reader: fuzz/run_anki_package_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" anki_package "${1:-600}"
