#!/usr/bin/env bash
# Start-up benchmark: Quorvel against a bare Qt window of the same size, both offscreen. The benchmark
# builds of both quit once their window has painted for the first time. Two views of each run:
# - the whole process, from its start to its end after that quit, as perf stat and GNU time see it;
# - the process up to its first paint only, as it reports its own CPU time and peak memory at that moment.
# They differ mostly by what each program does on its way out: the bare window, which never drew text,
# reads the font configuration only then, when Qt releases it; Quorvel read it before its first paint.
# Quorvel starts from a ready program folder whose settings reopen a remembered base. Runs alternate
# between the programs; the figures are medians. Usage: bench/startup.sh [--plugins] [runs]   (default 15)
# --plugins adds a third program: Quorvel from the same folder with every bundled plug-in in Plugins/,
# switched off as a fresh start lists them, and its ratio to Quorvel without them.
set -euo pipefail
with_plugins=0
if [[ ${1:-} == --plugins ]]; then with_plugins=1; shift; fi
runs=${1:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QRV_BENCH_BUILD:-$root/build/bench}

"$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQRV_TESTS=OFF -DQRV_BENCH=ON >/dev/null
bundled=(spy mistakes progress review speech)
targets=(quorvel_first_show bare_window)
((with_plugins)) && targets+=("${bundled[@]}")
cmake --build "$build" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$work/program
mkdir -p "$program"
cp "$build/bench/quorvel_first_show" "$program/quorvel"
cp -r "$build/program/Langs" "$build/program/Bases" "$program/"
base="$program/Bases/English - Food.qrv"
printf '%s\r\n' "[QRV Configuration]" "Language=English" "Hiding translation time=10" \
  "Automatic word changing=0" "Changing interval=0" "Blocking notifications=1" "Remembering opened base=1" \
  "Last opened base=$base" "Showing transcription=1" "Orphography statistics=1" "Training from the end=0" \
  "Repeat input=0" "Overall orphography statistics=0" "Showing notification panel=1" "[Last Bases]" \
  "Base1=$base" "Base2=" "Base3=" "Base4=" "Base5=" >"$program/settings.ini"
bare=$build/bench/bare_window
if ((with_plugins)); then
  plugged=$work/plugged
  cp -r "$program" "$plugged"
  mkdir -p "$plugged/Plugins"
  for name in "${bundled[@]}"; do cp "$build/program/Plugins/$name.so" "$plugged/Plugins/"; done
  printf '%s\r\n' "[Plugins]" >>"$plugged/settings.ini"
  for name in "${bundled[@]}"; do printf '%s\r\n' "$name.so=0" >>"$plugged/settings.ini"; done
fi

export QT_QPA_PLATFORM=offscreen

# One run: "cpu_ms wall_ms peak_kib first_paint_cpu_ms first_paint_peak_kib". perf counts the program
# alone; GNU time reports the largest resident set among its descendants, perf's own included, which is
# printed below so that it can be ruled out.
measure() {
  local stat=$work/stat.csv mem=$work/mem.txt first=$work/first.txt
  rm -f "$first"
  QRV_FIRST_PAINT_REPORT=$first timeout 60 /usr/bin/time -f %M -o "$mem" \
    perf stat -x, -o "$stat" -e task-clock,duration_time -- "$@" >/dev/null 2>"$work/stderr" ||
    { echo "failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
  [[ -s $first ]] || { echo "no first paint reported: $*" >&2; exit 1; }
  awk -F, -v mem="$(cat "$mem")" -v first="$(cat "$first")" \
    '$3 == "task-clock" { cpu = $1 } $3 == "duration_time" { wall = $1 / 1e6 }
    END { printf "%.3f %.3f %d %s\n", cpu, wall, mem, first }' "$stat"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "$program/quorvel" >/dev/null  # warm the page cache for both
measure "$bare" >/dev/null
((with_plugins)) && measure "$plugged/quorvel" >/dev/null
: >"$work/quorvel.txt"
: >"$work/bare.txt"
: >"$work/plugged.txt"
for ((i = 0; i < runs; i++)); do
  measure "$program/quorvel" >>"$work/quorvel.txt"
  measure "$bare" >>"$work/bare.txt"
  ((with_plugins)) && measure "$plugged/quorvel" >>"$work/plugged.txt"
done

column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
read -r qc qw qm qfc qfm < <(for c in 1 2 3 4 5; do column_median "$work/quorvel.txt" $c; done | xargs)
read -r bc bw bm bfc bfm < <(for c in 1 2 3 4 5; do column_median "$work/bare.txt" $c; done | xargs)
tool=$(/usr/bin/time -f %M perf stat -x, -o /dev/null -e task-clock true 2>&1 >/dev/null | tail -1)

echo "Start-up to the first paint, offscreen, medians of $runs alternating runs each"
awk -v qc="$qc" -v qw="$qw" -v qm="$qm" -v bc="$bc" -v bw="$bw" -v bm="$bm" -v tool="$tool" \
  -v qfc="$qfc" -v qfm="$qfm" -v bfc="$bfc" -v bfm="$bfm" 'BEGIN {
  printf "%-16s %10s %10s %12s   %18s %16s\n", "", "CPU ms", "wall ms", "peak MiB", "to 1st paint: CPU", "peak MiB"
  printf "%-16s %10.1f %10.1f %12.1f   %18.1f %16.1f\n", "quorvel", qc, qw, qm / 1024, qfc, qfm / 1024
  printf "%-16s %10.1f %10.1f %12.1f   %18.1f %16.1f\n", "bare Qt window", bc, bw, bm / 1024, bfc, bfm / 1024
  printf "%-16s %10.2f %10.2f %12.2f   %18.2f %16.2f\n", "ratio", qc / bc, qw / bw, qm / bm, qfc / bfc, qfm / bfm
  printf "(whole processes on the left; perf alone peaks at %.1f MiB)\n", tool / 1024 }'

if ((with_plugins)); then
  read -r pc pw pm pfc pfm < <(for c in 1 2 3 4 5; do column_median "$work/plugged.txt" $c; done | xargs)
  awk -v qc="$qc" -v qw="$qw" -v qm="$qm" -v qfc="$qfc" -v qfm="$qfm" \
    -v pc="$pc" -v pw="$pw" -v pm="$pm" -v pfc="$pfc" -v pfm="$pfm" 'BEGIN {
    printf "%-16s %10.1f %10.1f %12.1f   %18.1f %16.1f\n", "with plug-ins", pc, pw, pm / 1024, pfc, pfm / 1024
    printf "%-16s %10.3f %10.3f %12.3f   %18.3f %16.3f\n", "to quorvel", pc / qc, pw / qw, pm / qm, pfc / qfc, pfm / qfm
    print "(the bundled plug-ins present and switched off)" }'
fi
