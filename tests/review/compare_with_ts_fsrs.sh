#!/usr/bin/env bash
# Replays generated review sequences through ts-fsrs and through qrv_review_replay and compares the answers.
#   compare_with_ts_fsrs.sh QRV_REVIEW_REPLAY WORK_FOLDER [SEED] [CARDS]
# ts-fsrs is installed with npm into WORK_FOLDER, at the version and checksum package-lock.json pins.
set -euo pipefail
replay=$1 work=$2 seed=${3:-20240301} cards=${4:-3000}
here=$(cd "$(dirname "$0")/ts_fsrs" && pwd)
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 1; }
done
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/reference.mjs" "$here/random.mjs" "$work/"
cd "$work"
npm ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
node reference.mjs generate "$seed" "$cards" log.tsv expected.tsv
"$replay" <log.tsv >actual.tsv
node reference.mjs compare expected.tsv actual.tsv
