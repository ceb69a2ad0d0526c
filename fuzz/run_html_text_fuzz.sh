#!/bin/sh
# Fuzzes the editor's conversion of HTML fields to text: fuzz/run_html_text_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" html_text "${1:-600}"
