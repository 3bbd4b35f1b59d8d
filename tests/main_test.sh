#!/bin/sh
# The real game started as a user starts it, on a machine that may have no
# display and no sound card: cases selected by name, each in a fresh folder
# that sees the game's data.
#   main_test.sh CASE GAME GAME_DIR
set -u
case_name=$1
game=$2
game_dir=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/out.txt "$work"/err.txt; do [ -f "$f" ] && cat "$f"; done
  exit 1
}
# Starts the game with the environment given (NAME=VALUE words, and -u NAME
# to drop one), waits until a line of its standard error matches the pattern
# $1, then tells it to stop as a desktop would (TERM) and waits for it to end:
# at most a minute in all. Sets $status to the game's exit status (124: it
# had to be stopped by force, 125: it ended before it was told to).
run_until_said() {
  pattern=$1
  shift
  env "$@" timeout -k 10 60 "$game" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  while ! grep -q -- "$pattern" "$work/err.txt" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
  done
  if kill -TERM "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
  else
    wait "$pid"
    status=125
  fi
}

mkdir -p "$work/run"
ln -s "$game_dir/dat" "$work/run/dat"
ln -s "$game_dir/se" "$work/run/se"
cd "$work/run" || fail "cd"

case "$case_name" in
  NoDisplayStopsBeforeAsking)
    # No display and no driver asked for: said on stderr, a failure exit,
    # no question asked and no settings written.
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" >"$work/out.txt" 2>"$work/err.txt"
    r=$?
    [ $r -ne 0 ] && [ $r -ne 124 ] || fail "exit $r"
    grep -q 'no display' "$work/err.txt" || fail "no message"
    [ "$(wc -l <"$work/err.txt")" -le 2 ] || fail "more than the message"
    [ ! -e vkconfig.cfg ] || fail "settings written"
    ;;
  AskedForDriverRuns)
    # A driver that shows nothing, asked for by name: the game runs until it
    # is told to stop. Its first-run box cannot be shown there: one line says
    # why and that the game starts in a window.
    run_until_said 'first-run question' -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    [ $status -eq 0 ] || fail "exit $status, not a clean end when told to stop"
    grep -q 'no display' "$work/err.txt" && fail "refused a driver asked for"
    [ "$(grep -c '^tolbrisk: the first-run question could not be shown (.*); the game starts in a window (SCREEN MODE in CONFIG changes it)$' "$work/err.txt")" -eq 1 ] ||
      fail "no single line about the first-run question"
    [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "more than that line"
    ;;
  HelpAndUnknownArguments)
    "$game" --help >"$work/out.txt" 2>"$work/err.txt" || fail "--help exit"
    grep -q '^usage: tolbrisk' "$work/out.txt" || fail "no usage on --help"
    grep -q -- '--editor' "$work/out.txt" || fail "--editor not in the usage"
    "$game" --editor --no-such-option >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 2 ] || fail "unknown option after --editor accepted"
    "$game" --no-such-option >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 2 ] || fail "unknown option accepted"
    grep -q '^usage: tolbrisk' "$work/err.txt" || fail "no usage for an unknown option"
    [ ! -e vkconfig.cfg ] || fail "settings written"
    ;;
  QuietWithoutSound)
    # No sound device: one line says the game runs silent, nothing else
    # from the sound system.
    run_until_said 'silent' -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa \
      AUDIODEV=velmora_no_such_card
    [ $status -eq 0 ] || fail "exit $status, not a clean end when told to stop"
    grep -q '^ALSA lib\|XDG_RUNTIME_DIR' "$work/err.txt" && fail "sound system chatter"
    [ "$(grep -c 'silent' "$work/err.txt")" -eq 1 ] || fail "no single line about sound"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
exit 0
