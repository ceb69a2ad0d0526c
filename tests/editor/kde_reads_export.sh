#!/usr/bin/env bash
# A base exported as KVTML is read back whole by KDE's own library (libkeduvocdocument), which KWordQuiz and
# Parley open it with. Usage: kde_reads_export.sh QRV_EDITOR WORK_FOLDER
set -euo pipefail
editor=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
# The reader is KDE's library's own client, built with one command against it (Qt 5, as KDE's library is).
g++ -std=c++17 -fPIC "$here/kde_reader/read_with_kde.cpp" -o "$work/read_with_kde" \
  -I/usr/include/libkeduvocdocument $(pkg-config --cflags --libs Qt5Core Qt5Xml) -lKEduVocDocument
printf '%s\r\n' "cat" "[kæt]" "кошка" "Tom & Jerry <TV>" "" "Том и Джерри" "straße" "[ˈʃtʁaːsə]" "улица; дорога" \
  "\"quoted\"" "" "'single'" >"$work/words.qrv"
"$editor" --export "$work/words.qrv" --output "$work/words.kvtml"
QT_QPA_PLATFORM=offscreen "$work/read_with_kde" "$work/words.kvtml" >"$work/read.txt"
expected=$(printf '%s\n' "2 languages" $'cat\t[kæt]\tкошка' $'Tom & Jerry <TV>\t\tТом и Джерри' \
  $'straße\t[ˈʃtʁaːsə]\tулица; дорога' $'"quoted"\t\t\'single\'')
if [[ $(cat "$work/read.txt") != "$expected" ]]; then
  echo "KDE's library read the export otherwise:" >&2
  diff <(echo "$expected") "$work/read.txt" >&2 || true
  exit 1
fi
echo "KDE's library reads every entry of the export"
