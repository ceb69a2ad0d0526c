#!/bin/sh
# Fuzzes the reader of the mistakes plug-in's settings, mistakes.ini: fuzz/run_mistakes_options_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" mistakes_options "${1:-600}"
