#!/usr/bin/env bash
# The user install that ./run.sh makes, while the installed program runs: the
# new program is renamed over the old one, so the running copy is never
# written to ("Text file busy"), keeps running, and the next start takes the
# new program; the menu entry names the installed program.
#
# Usage: InstallWhileRunning.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/vorbel-prefix.XXXXXX")
program=$prefix/bin/vorbel-vi-vadi
running=
cleanup() {
  if [ -n "$running" ]; then
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
  fi
  rm -rf "$prefix"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# An earlier installation of this very build, whose program is running. Any
# program will do, dated as the build's: the install then takes it for up to
# date (as it takes a program stripped within the second its build was
# linked) and goes on to strip it where it lies.
mkdir -p "$prefix/bin"
cp "$(command -v sleep)" "$program"
touch -r "$build/src/app/vorbel-vi-vadi" "$program"
"$program" 600 &
running=$!

out=$("$source_dir/scripts/install-for-user.sh" "$build" "$prefix" 2>&1) || fail "the install failed: $out"
if grep -q 'Text file busy' <<<"$out"; then
  fail "the install wrote into the running program: $out"
fi
kill -0 "$running" 2>/dev/null || fail "the running copy stopped"
[ "$(readlink "/proc/$running/exe")" = "$program (deleted)" ] \
  || fail "the running copy's file was changed in place: $(readlink "/proc/$running/exe")"
cmp -s "$program" "$(command -v sleep)" && fail "the program was not replaced"
[ -x "$program" ] || fail "the installed program cannot be started"
grep -qxF "Exec=\"$program\"" "$prefix/share/applications/app.vorbel.vivadi.desktop" \
  || fail "the menu entry does not name the installed program"
[ -f "$prefix/share/icons/hicolor/scalable/apps/app.vorbel.vivadi.svg" ] || fail "the icon is missing"
leftovers=$(find "$prefix" -name '.*' -print)
[ -z "$leftovers" ] || fail "scratch files were left beside the installed ones: $leftovers"
echo "installed beside the running program and renamed over it"
