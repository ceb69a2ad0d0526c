#!/bin/sh
# Fuzzes the editor's KVTML reader: fuzz/run_kvtml_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" kvtml "${1:-600}"
