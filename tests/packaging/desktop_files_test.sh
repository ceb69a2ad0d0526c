#!/usr/bin/env bash
# Validates one of the desktop integration files with the freedesktop tool made for it.
# Usage: desktop_files_test.sh desktop|metainfo|mime PACKAGING_DIR. Exit 77: the tool is missing.
set -euo pipefail
kind=$1
dir=$2
need() {
  command -v "$1" >/dev/null && return
  echo "SKIPPED: $1 is missing (scripts/install-deps.sh test installs it)"
  exit 77
}
case $kind in
  desktop)
    need desktop-file-validate
    desktop-file-validate "$dir/org.example.Quorvel.desktop"
    grep -qx 'Exec=quorvel %f' "$dir/org.example.Quorvel.desktop"
    grep -qx 'MimeType=application/x-quorvel-base;' "$dir/org.example.Quorvel.desktop"
    ;;
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$dir/org.example.Quorvel.metainfo.xml"
    ;;
  mime)
    need update-mime-database
    work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-mime-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/mime/packages"
    cp "$dir/quorvel-mime.xml" "$work/mime/packages/quorvel.xml"
    # The tool only warns about a bad file, so anything it says counts as a failure here.
    if XDG_DATA_HOME=$work XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1 | grep .; then exit 1; fi
    grep -q '^50:application/x-quorvel-base:\*\.qrv$' "$work/mime/globs2"
    grep -q '^application/x-quorvel-base text/plain$' "$work/mime/subclasses"
    ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
echo "$kind: valid"
