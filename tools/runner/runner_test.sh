#!/bin/sh
# Tests of the headless runner as a user drives it: tests/CMakeLists-style
# cases selected by name, each in a fresh folder of its own.
#   runner_test.sh CASE RUNNER GAME_DIR
set -u
case_name=$1
runner=$2
game=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/out.txt" ] && cat "$work/out.txt"
  exit 1
}
# A folder that sees the game's data, as a user's own copy would.
with_data() {
  mkdir -p "$work/run"
  ln -s "$game/dat" "$work/run/dat"
  ln -s "$game/se" "$work/run/se"
}

case "$case_name" in
  StartsAndEndsOnClose)
    # The whole start-up: first-run question, sheets, sounds and music loaded,
    # the title running, then the window closed and the game ending itself.
    with_data
    "$runner" --dir "$work/run" --first-run no --close-at 500 --dump-last "$work/run/last.png" >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    [ -s "$work/run/vkconfig.cfg" ] || fail "no settings file"
    [ -s "$work/run/last.png" ] || fail "no picture"
    grep -q '^frames: 5' "$work/out.txt" || fail "frame count"
    grep -q '^result: 0$' "$work/out.txt" || fail "result line"
    ;;
  FramesStopsAtAnyFrame)
    # One frame: the run stops at the first loading picture. The picture's
    # name is the caller's, not the run folder's.
    with_data
    cd "$work" || fail "cd"
    "$runner" --dir "$work/run" --frames 1 --dump 0:first.png >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    grep -q '^frames: 1 ' "$work/out.txt" || fail "frame count"
    grep -q '^stopped$' "$work/out.txt" || fail "stop line"
    [ -s "$work/first.png" ] || fail "no picture of frame 0 beside the caller"
    # Zero frames: nothing runs at all.
    "$runner" --dir "$work/run" --frames 0 >"$work/out.txt" || fail "--frames 0"
    grep -q '^frames: 0 ' "$work/out.txt" || fail "frame count 0"
    # A dump after the stop is an error.
    "$runner" --dir "$work/run" --frames 3 --dump 5:late.png >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 2 ] || fail "a dump that never came did not fail"
    grep -q 'frame 5 was never presented' "$work/err.txt" || fail "no message for the missing dump"
    ;;
  ScratchFolderAndCallerPaths)
    # Started where there is no dat/: the game runs in a scratch folder that is
    # removed afterwards; file names are the caller's.
    mkdir -p "$work/caller" "$work/tmp"
    had_config=no
    [ -e "$game/vkconfig.cfg" ] && had_config=yes
    printf '0 0\n3 0x10 # a press\n' >"$work/caller/in.txt"
    (cd "$work/caller" && TMPDIR="$work/tmp" "$runner" --input in.txt --frames 4 --dump 2:two.png \
      --dump-last last.png >"$work/out.txt")
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    [ -s "$work/caller/two.png" ] || fail "dump not beside the caller"
    [ -s "$work/caller/last.png" ] || fail "last picture not beside the caller"
    [ -z "$(ls -A "$work/tmp")" ] || fail "scratch folder left behind: $(ls -A "$work/tmp")"
    [ $had_config = yes ] || [ ! -e "$game/vkconfig.cfg" ] || fail "wrote the game folder's settings"
    [ -e "$game/dat/ch00.dat" ] || fail "the game's data went with the scratch folder"
    # The same after a run that ends by itself.
    (cd "$work/caller" && TMPDIR="$work/tmp" "$runner" --close-at 1 >"$work/out.txt")
    [ $? -eq 0 ] || fail "closed run"
    [ -z "$(ls -A "$work/tmp")" ] || fail "scratch folder left behind after a closed run"
    # A script that cannot be read is refused before anything runs.
    (cd "$work/caller" && TMPDIR="$work/tmp" "$runner" --input missing.txt >"$work/out.txt" 2>&1)
    [ $? -eq 2 ] || fail "missing input script accepted"
    ;;
  HelpAndBadArguments)
    "$runner" --help >"$work/out.txt" || fail "--help"
    grep -q '^usage: tolbrisk-headless' "$work/out.txt" || fail "no usage on --help"
    "$runner" --no-such-option >"$work/out.txt" 2>&1
    [ $? -eq 2 ] || fail "unknown option accepted"
    grep -q '^usage:' "$work/out.txt" || fail "no usage for an unknown option"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok"
