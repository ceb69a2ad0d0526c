#!/usr/bin/env bash
# Builds the Debian package quorvel_<version>_<arch>.deb from a Release tree and checks it with lintian.
# Usage: packaging/build-deb.sh [BUILD_DIR]   (default build/package; the .deb is left in BUILD_DIR)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build/package}")
for tool in cmake cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done
# Paths below the source folder hash alike in every build tree, so another tree's compiles are reused.
export CCACHE_BASEDIR=$source_dir
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQRV_TESTS=OFF -DQRV_BENCH=OFF >/dev/null
cmake --build "$build_dir"
rm -f "$build_dir"/quorvel_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/quorvel_*.deb)
if command -v lintian >/dev/null; then
  # Errors fail the build; warnings are shown.
  lintian --fail-on error "$deb" >&2
fi
echo "$deb"
