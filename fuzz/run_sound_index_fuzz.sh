#!/bin/sh
# Fuzzes the reader of a sounds folder's index and of a deck's media names: fuzz/run_sound_index_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" sound_index "${1:-600}"
