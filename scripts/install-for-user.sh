#!/usr/bin/env bash
# Installs a built application for one user: the program, its menu entry and
# its icon under PREFIX (default ~/.local), stripped.
#
# Usage: scripts/install-for-user.sh [BUILD_DIR [PREFIX]]   (default build/release)
#
# The files are first installed into a scratch folder. Each one is then copied
# beside the file it replaces, under a hidden name in the same folder, and
# renamed over it: a copy of the program that is running keeps its own file
# untouched (writing into it would fail with "Text file busy"), and the next
# start takes the new one.
set -euo pipefail

build=${1:-build/release}
prefix=$(realpath -m "${2:-$HOME/.local}")

stage=$(mktemp -d "${TMPDIR:-/tmp}/vorbel-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" --strip >/dev/null

cd "$stage$prefix"
find . -type f -print0 | while IFS= read -r -d '' file; do
  target=$prefix/${file#./}
  dir=$(dirname "$target")
  mkdir -p "$dir"
  next=$(mktemp "$dir/.$(basename "$target").XXXXXX")
  if ! cp -p "$file" "$next" || ! mv -f "$next" "$target"; then
    rm -f "$next"
    echo "Could not install $target" >&2
    exit 1
  fi
done
