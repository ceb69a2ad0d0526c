#!/bin/sh
# Fuzzes the reader of the speech plug-in's settings, speech.ini: fuzz/run_speech_options_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" speech_options "${1:-600}"
