#!/bin/sh
# Fuzzes the editor's reader of Anki's notes in plain text: fuzz/run_anki_text_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" anki_text "${1:-600}"
