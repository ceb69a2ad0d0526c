#!/bin/sh
# Fuzzes the language pack compiler, its packs read back by the program's reader:
# fuzz/run_rc_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" rc "${1:-600}" tools/qrvrc/rc_parse.cpp tools/qrvrc/string_blocks.cpp \
    tools/qrvrc/pe_write.cpp src/platform/pe_strings.cpp
