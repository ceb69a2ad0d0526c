#!/bin/sh
# Fuzzes the review log's line reader: fuzz/run_review_log_fuzz.sh [SECONDS] (default 600).
exec "$(dirname "$0")/fuzz_target.sh" review_log "${1:-600}"
