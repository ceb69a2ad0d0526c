#!/usr/bin/env bash
# Reads the trainer over AT-SPI (atspi_reading.py) on a display of its own and in a private D-Bus session,
# which starts the accessibility bus on demand. Exit 77 (skipped) when a piece is not installed.
# Usage: atspi_session.sh PROGRAM_FOLDER
set -euo pipefail
program=${1:?the ready program folder}
here=$(cd "$(dirname "$0")" && pwd)
# pyatspi lives in Debian's Python, not necessarily in the python3 found first on PATH.
python=/usr/bin/python3
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher "$python"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/with_display.sh" dbus-run-session -- "$python" "$here/atspi_reading.py" "$program" "$work"
