#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs: "build" for ./run, "test" adds what only the tests use.
set -euo pipefail
kind=${1:-build}
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libfontconfig-dev libcurl4-openssl-dev fonts-dejavu-core ccache
          fonts-liberation2 qt6-translations-l10n libutf8proc-dev)
packages+=(libsqlite3-dev)  # the spaced review plug-in: SQLite's header; the library loads at run time
packages+=(libzip-dev libzstd-dev)  # the editor's Anki import: zip archives, zstd; it links SQLite too
packages+=(libxml2-dev)  # the editor reads KVTML word lists
# A base's recordings: GStreamer's header (the library loads at the first sound), playbin and the decoders
packages+=(libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
if [[ $kind == test ]]; then
  packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev gcc-multilib g++-multilib
             binutils-mingw-w64-i686 python3 python3-pefile clang libclang-rt-14-dev
             dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
             linux-perf time sqlite3 unzip  # sqlite3, unzip: the Anki import's benchmark
             kdeedu-kvtml-data kwordquiz  # word lists by others, read by the editor's import tests
             libkeduvocdocument-dev qtbase5-dev  # KDE's own KVTML library (on Qt 5), which reads the editor's exports back
             fonts-wqy-microhei fonts-lohit-deva fonts-tlwg-garuda-ttf  # Chinese, Japanese and Korean, Devanagari, Thai
             fonts-noto-color-emoji
             # the window read over the accessibility bus, and drawn under a dark desktop theme
             at-spi2-core python3-pyatspi dbus dbus-x11 xvfb libatk-adaptor qt6-gtk-platformtheme gnome-themes-extra)
  # The comparison with ts-fsrs runs on Node.js and npm; Debian's only where none is installed, since npm
  # comes inside other Node.js packages and Debian's npm would not install beside them.
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
if [[ $(id -u) -eq 0 ]]; then sudo=(); elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo=(sudo); else
  echo "Quorvel needs these Debian packages, and this user may not install them: ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
