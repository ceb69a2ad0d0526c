#!/usr/bin/env bash
# Writes the Anki packages of tests/editor/anki_apkg_export with anki-apkg-export, installed with npm into
# WORK_FOLDER at the versions and checksums package-lock.json pins, running none of their install scripts:
#   make_anki_decks.sh WORK_FOLDER
set -euo pipefail
work=$1
here=$(cd "$(dirname "$0")/anki_apkg_export" && pwd)
for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 1; }
done
mkdir -p "$work/decks"
cp "$here/package.json" "$here/package-lock.json" "$here/make_decks.mjs" "$work/"
cd "$work"
npm ci --ignore-scripts --no-audit --no-fund --prefer-offline --loglevel=error
node make_decks.mjs decks
