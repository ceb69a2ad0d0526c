#!/usr/bin/env bash
# Fits the weights to answers that ts-fsrs simulated, with qrv_review_replay --fit and with the reference
# optimizer, and has ts-fsrs judge both on the answers held out (ts_fsrs/fit.mjs says how).
#   fit_with_ts_fsrs.sh QRV_REVIEW_REPLAY WORK_FOLDER [SEED]
# ts-fsrs and fsrs-rs's Node binding are installed with npm into WORK_FOLDER, at the versions and checksums
# package-lock.json pins, running no install script.
set -euo pipefail
replay=$1 work=$2 seed=${3:-20240301}
here=$(cd "$(dirname "$0")/ts_fsrs" && pwd)
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 1; }
done
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/fit.mjs" "$here/random.mjs" "$work/"
cd "$work"
npm ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
node fit.mjs "$replay" "$seed"
