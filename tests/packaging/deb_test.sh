#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the unpacked program as a user
# would: through the command on PATH, with a home of its own. Checks the layout, the desktop files and
# the per-user program folder, and that nothing is written under the installed tree.
# Usage: deb_test.sh SOURCE_DIR BUILD_DIR. Exit 77: skipped.
set -euo pipefail
source_dir=$1
build_dir=$2

for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing, so no Debian package can be built here (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

deb=$("$source_dir/packaging/build-deb.sh" "$build_dir" | tail -n 1)
echo "package: $deb"
root=$work/root
dpkg-deb -x "$deb" "$root"
installed=$root/usr/lib/quorvel

# ---- The package and its layout ----
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
check "dependencies found by shlibdeps" grep -q 'libqt6widgets6' <<<"$depends"
check "window system plug-ins depended on" grep -q 'qt6-qpa-plugins' <<<"$depends"
check "SQLite depended on, which the spaced review loads at run time" grep -q 'libsqlite3-0' <<<"$depends"
check "zip and zstd depended on, for the editor's Anki import" grep -q 'libzip4.*libzstd1\|libzstd1.*libzip4' <<<"$depends"
check "libxml2 depended on, with which the editor reads KVTML" grep -q 'libxml2' <<<"$depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
check "espeak-ng recommended, which the pronunciation starts" grep -q 'espeak-ng' <<<"$recommends"
check "GStreamer's playbin and decoders recommended, which play a base's recordings" \
  grep -q 'gstreamer1.0-plugins-base.*gstreamer1.0-plugins-good' <<<"$recommends"
check "a description" test -n "$(dpkg-deb -f "$deb" Description)"
check "the command is a relative link into lib/quorvel" \
  test "$(readlink "$root/usr/bin/quorvel")" = ../lib/quorvel/quorvel
check "the program file" test -x "$installed/quorvel"
check "the shared-installation marker" test -f "$installed/shared-install"
check "English and Russian packs" test -f "$installed/Langs/English.dll" -a -f "$installed/Langs/Russian.dll"
check "sample bases" test -n "$(find "$installed/Bases" -name '*.qrv')"
check "a Plugins folder" test -d "$installed/Plugins"
check "the spaced review plug-in" test -f "$installed/Plugins/review.so"
for file in usr/share/applications/org.example.Quorvel.desktop usr/share/metainfo/org.example.Quorvel.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/org.example.Quorvel.svg usr/share/mime/packages/quorvel.xml \
            usr/share/doc/quorvel/copyright usr/share/doc/quorvel/changelog.gz usr/share/man/man1/quorvel.1.gz; do
  check "$file" test -s "$root/$file"
done
if [[ -d $source_dir/sdk ]]; then
  check "SDK headers" test -n "$(find "$root/usr/include/quorvel" -name '*.h')"
  pc_cflags=$(PKG_CONFIG_PATH=$root/usr/share/pkgconfig pkg-config --cflags quorvel)
  pc_includedir=$(PKG_CONFIG_PATH=$root/usr/share/pkgconfig pkg-config --variable=includedir quorvel)
  check "pkg-config points at the unpacked headers" test "$(realpath "$pc_includedir")" = "$root/usr/include/quorvel"
  for header in "$root"/usr/include/quorvel/*.h; do
    check "a plug-in source including $(basename "$header") compiles" \
      cc -fsyntax-only $pc_cflags -x c - <<<"#include <$(basename "$header")>"
  done
  check "the kit's headers" test -f "$root/usr/include/quorvel/kit/plugin.h"
  check "the kit's archive" test -s "$root/usr/lib/libquorvel-kit.a"
  kit_flags=$(PKG_CONFIG_PATH=$root/usr/share/pkgconfig pkg-config --cflags --libs quorvel-kit)
  check "the kit's example builds with the one command against the unpacked package" \
    g++ -shared -fPIC "$source_dir/examples/kit/tally_plugin.cpp" $kit_flags -o "$work/tally.so"
fi
if [[ -e $installed/qrv_editor ]]; then
  check "the editor command is a relative link" test "$(readlink "$root/usr/bin/qrv_editor")" = ../lib/quorvel/qrv_editor
fi
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/org.example.Quorvel.desktop"
fi
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Quorvel.metainfo.xml"
fi

# ---- The per-user program folder ----
snapshot() { (cd "$root" && find . -printf '%p %y %s %m %T@ %l\n' | sort); }
before=$(snapshot)
home=$work/home
data=$work/data
user=$data/quorvel
mkdir -p "$home" "$user/Langs"
# The user's own pack, under the name of an installed one: it must stay theirs.
printf 'my own pack' >"$user/Langs/Russian.dll"
cp "$installed/Langs/English.dll" "$user/Langs/Mine.dll"

run_program() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$work" \
    QT_QPA_PLATFORM=offscreen QRV_QUIT_AFTER_SHOW=1 timeout 60 quorvel >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; return 1; }
}
check "the first start ends by itself" run_program
check "settings.ini written in the user's folder" test -s "$user/settings.ini"
check "English pack linked" test "$(readlink "$user/Langs/English.dll")" = "$installed/Langs/English.dll"
check "the user's Russian.dll kept" test ! -L "$user/Langs/Russian.dll" -a "$(cat "$user/Langs/Russian.dll")" = 'my own pack'
check "the user's own pack kept" cmp -s "$user/Langs/Mine.dll" "$installed/Langs/English.dll"
for base in "$installed"/Bases/*.qrv; do
  name=$(basename "$base")
  check "sample copied: $name" test ! -L "$user/Bases/$name" -a -f "$user/Bases/$name"
done
for plugin in "$installed"/Plugins/*.so; do
  [[ -e $plugin ]] || continue
  check "plug-in linked: $(basename "$plugin")" test "$(readlink "$user/Plugins/$(basename "$plugin")")" = "$plugin"
done
if [[ -e $installed/qrv_editor ]]; then
  check "editor linked" test "$(readlink "$user/qrv_editor")" = "$installed/qrv_editor"
fi

# A second start: a deleted sample stays deleted, an edited one stays edited.
samples=("$user"/Bases/*.qrv)
rm "${samples[0]}"
printf 'my edit\n' >"${samples[1]}"
check "the second start ends by itself" run_program
check "a deleted sample is not copied again" test ! -e "${samples[0]}"
check "an edited sample is not replaced" test "$(cat "${samples[1]}")" = 'my edit'
check "nothing written under the installed tree" test "$before" = "$(snapshot)"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "all package checks passed"
