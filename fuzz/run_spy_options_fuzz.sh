#!/bin/sh
# Fuzzes the reader of the spy plug-in's settings, spy.ini: fuzz/run_spy_options_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" spy_options "${1:-600}"
