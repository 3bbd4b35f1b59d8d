#!/bin/sh
# Tests of the headless runner as a user drives it: tests/CMakeLists-style
# cases selected by name, each in a fresh folder of its own.
#   runner_test.sh CASE RUNNER GAME_DIR [SOURCE_DIR]
set -u
case_name=$1
runner=$2
game=$3
source=${4:-}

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

# A game folder whose map 0 is the playground: its own dat/ with links to
# the game's sheets beside the playground's map file.
with_playground() {
  mkdir -p "$work/run/dat"
  for f in "$game"/dat/*; do ln -s "$f" "$work/run/dat/"; done
  rm -f "$work/run/dat/ch20.dat"
  cp "$source/tests/map/fixtures/playground.dat" "$work/run/dat/ch20.dat"
  ln -s "$game/se" "$work/run/se"
}
# The trace's column for a name, and whether some line matches an awk test.
trace_has() {
  awk -F, -v test="$2" 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    { x = $col["x"]; y = $col["y"]; st = $col["state"]; f = $1; cam = $col["camera_x"]
      lives = $col["lives"]; res = $col["result"]
      if (eval_test(test)) found = 1 }
    function eval_test(t) {
      if (t == "stand") return st == 0
      if (t == "walk") return st == 1
      if (t == "crouch") return st == 2
      if (t == "standup") return st == 3
      if (t == "jump") return st == 4
      if (t == "fall") return st == 5
      if (t == "throw") return st == 6
      if (t == "slide") return st == 9
      if (t == "camera") return cam > 1500
      return 0
    }
    END { exit found ? 0 : 1 }' "$1"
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
    # The wrong word is named in the line before the usage.
    for args in "--frame 300|unknown option '--frame'" "--frames|--frames needs a value" \
                "--frames x3|bad value 'x3' for --frames" "--first-run maybe|bad value 'maybe' for --first-run" \
                "--dump 12|bad value '12' for --dump"; do
      # shellcheck disable=SC2086
      "$runner" ${args%%|*} >"$work/out.txt" 2>"$work/err.txt"
      [ $? -eq 2 ] || fail "$args: accepted"
      [ "$(head -n 1 "$work/err.txt")" = "tolbrisk-headless: ${args#*|}" ] || fail "$args: $(head -n 1 "$work/err.txt")"
      sed -n 2p "$work/err.txt" | grep -q '^usage: tolbrisk-headless' || fail "$args: no usage"
      [ ! -s "$work/out.txt" ] || fail "$args: wrote to stdout"
    done
    ;;
  PlaygroundCleared)
    # A new user's run: every move, the block, the key, the door, the
    # checkpoint and the exit, with the camera following.
    with_playground
    cd "$work" || fail "cd"
    "$runner" --dir "$work/run" --play 0 --input "$source/tests/map/fixtures/playground_clear.input" \
      --frames 2000 --trace trace.csv --state-log state.csv --sound-log sound.csv --dump 540:chain.png \
      >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    [ "$(tail -n 1 "$work/out.txt")" = "map result: cleared" ] || fail "last line"
    [ "$(head -n 1 trace.csv)" = "frame,x,y,vx,vy,state,facing,life,lives,clock,camera_x,camera_y,result" ] ||
      fail "trace header"
    [ "$(sed -n 2p trace.csv | cut -d, -f1)" = "1" ] || fail "frames count from 1"
    for s in stand walk crouch standup jump fall throw slide camera; do
      trace_has trace.csv $s || fail "the trace never shows: $s"
    done
    [ "$(tail -n 1 trace.csv | awk -F, '{print $NF}')" = "3" ] || fail "the last frame is not cleared"
    grep -q '^[0-9]*,effect,2$' sound.csv || fail "no block broken"
    grep -q '^[0-9]*,effect,7$' sound.csv || fail "no door opened"
    grep -q '^[0-9]*,voice,3$' sound.csv || fail "no checkpoint"
    grep -q '^[0-9]*,voice,8$' sound.csv || fail "no key"
    # The key counter (map field 8) goes to 1 and back to 0 at the door.
    awk -F, '$75 == 1 { k = 1 } k && $75 == 0 { d = 1 } END { exit d ? 0 : 1 }' state.csv || fail "key count"
    [ "$(grep -c '^[0-9]*,P,' state.csv)" -eq "$(($(wc -l <trace.csv) - 1))" ] || fail "state log lines"
    [ "$(head -n 1 state.csv | awk -F, '{print NF}')" -eq 82 ] || fail "state log width"
    [ -s chain.png ] || fail "no picture of the chain"
    ;;
  PlaygroundBulletAndHeart)
    # Walking into the bullet hurts and knocks her back; the spent bullet
    # waits out its cool-down and is removed 21 frames after the touch. A
    # jump and a throw break the block above it; its heart falls, lies, and
    # is taken with its sound, voice and popup.
    with_playground
    cd "$work" || fail "cd"
    "$runner" --dir "$work/run" --play 0 --input "$source/tests/map/fixtures/playground_bullet_heart.input" \
      --frames 320 --trace trace.csv --state-log state.csv --sound-log sound.csv >"$work/out.txt"
    [ $? -eq 12 ] || fail "exit"
    touch=$(awk -F, 'NR > 1 && $6 == 11 { print $1; exit }' trace.csv)
    [ -n "$touch" ] || fail "never hurt"
    awk -F, -v t="$touch" '$1 == t { ok = ($8 == 19 && $4 > 0) } END { exit ok ? 0 : 1 }' trace.csv ||
      fail "the touch in frame $touch took 1 life (ETUDE) and knocked her right"
    # The bullet's E lines: slot, then its columns (hp is column 23, the
    # cool-down 31): hp 0 and 20 at the touch, counting down, gone 21 later.
    awk -F, -v t="$touch" '$2 == "E" && $4 == 8195 {
        if ($1 == t) ok = ($27 == 0 && $35 == 20)
        if ($1 > t && $35 != 20 - ($1 - t)) bad = 1
        last = $1 }
      END { exit (ok && !bad && last == t + 20) ? 0 : 1 }' state.csv || fail "the bullet's cool-down and removal"
    grep -q "^$touch,effect,8\$" sound.csv || fail "no hit sound at the touch"
    grep -q '^[0-9]*,effect,2$' sound.csv || fail "no block broken"
    awk -F, '$2 == "I" && $4 == 2 { seen = 1; if ($6 == 353) lying = 1 } END { exit seen && lying ? 0 : 1 }' \
      state.csv || fail "no heart falling onto the floor"
    took=$(grep ',voice,18$' sound.csv | cut -d, -f1)
    [ -n "$took" ] || fail "the heart was not taken"
    grep -q "^$took,effect,9\$" sound.csv || fail "no pickup sound"
    [ "$(awk -F, -v t="$took" '$2 == "I" && $1 >= t' state.csv | wc -l)" -eq 0 ] || fail "the heart stayed"
    awk -F, -v t="$took" '$1 == t { exit $8 == 20 ? 0 : 1 }' trace.csv || fail "life not back to 20"
    ;;
  PlaygroundStoryRespawn)
    # A story run's player dies in the pit and is back at the checkpoint 60
    # frames later, one life fewer.
    with_playground
    printf '31 0x04\n80 0x14\n112 0x04\n' >"$work/pit.txt"
    "$runner" --dir "$work/run" --play 0 --mode story --input "$work/pit.txt" --frames 470 \
      --trace "$work/trace.csv" >"$work/out.txt"
    r=$?
    [ $r -eq 12 ] || fail "exit $r"
    [ "$(tail -n 1 "$work/out.txt")" = "map result: timeout" ] || fail "last line"
    death=$(awk -F, 'NR > 1 && $6 == 10 { print $1; exit }' "$work/trace.csv")
    [ -n "$death" ] || fail "she never died"
    awk -F, -v d="$death" '$1 == d + 59 && $6 != 10 { exit 1 }
      $1 == d + 60 { ok = ($2 == 928 && $3 == 383 && $6 == 0 && $9 == 2 && $8 == 20) }
      END { exit ok ? 0 : 1 }' "$work/trace.csv" || fail "no respawn at the checkpoint 60 frames after $death"
    ;;
  PlaygroundGameOver)
    # Time attack: the last life ends in a game over only on a press from the
    # 60th frame of the death.
    with_playground
    printf '31 0x04\n80 0x14\n112 0x04\n426 0x14\n430 0x04\n455 0x14\n' >"$work/early.txt"
    "$runner" --dir "$work/run" --play 0 --input "$work/early.txt" --frames 600 >"$work/out.txt"
    [ $? -eq 12 ] || fail "a press before frame 60 of the death ended the map"
    printf '31 0x04\n80 0x14\n112 0x04\n456 0x14\n' >"$work/late.txt"
    "$runner" --dir "$work/run" --play 0 --input "$work/late.txt" --frames 600 --trace "$work/trace.csv" \
      >"$work/out.txt"
    r=$?
    [ $r -eq 10 ] || fail "exit $r"
    [ "$(tail -n 1 "$work/out.txt")" = "map result: missed" ] || fail "last line"
    death=$(awk -F, 'NR > 1 && $6 == 10 { print $1; exit }' "$work/trace.csv")
    over=$(awk -F, 'NR > 1 && $13 == 1 { print $1; exit }' "$work/trace.csv")
    [ "$over" = "$((death + 60))" ] || fail "game over not at frame 60"
    # The map loop then fades out over 16 frames.
    [ "$(tail -n 1 "$work/trace.csv" | cut -d, -f1)" = "$((death + 60 + 15))" ] || fail "no 16-frame fade-out"
    ;;
  PlayOptionErrors)
    with_playground
    for bad in "--play 60" "--play -1" "--mode story" "--play 0 --mode free" "--play 0 --difficulty 3" \
               "--trace t.csv"; do
      # shellcheck disable=SC2086
      "$runner" --dir "$work/run" $bad >"$work/out.txt" 2>&1
      [ $? -eq 2 ] || fail "accepted: $bad"
    done
    rm -f "$work/run/dat/ch25.dat"  # a map file the folder lacks
    "$runner" --dir "$work/run" --play 5 --frames 10 >"$work/out.txt" 2>"$work/err.txt"
    r=$?
    [ $r -eq 3 ] || fail "a missing map: exit $r"
    grep -q 'ch25.dat' "$work/err.txt" || fail "no message for the missing map"
    mkdir "$work/adir"
    "$runner" --dir "$work/run" --play 0 --frames 10 --trace "$work/adir" >"$work/out.txt" 2>&1
    [ $? -eq 2 ] || fail "an unwritable trace was accepted"
    "$runner" --dir "$work/run" --play 0 --close-at 5 --trace "$work/t.csv" >"$work/out.txt"
    r=$?
    [ $r -eq 12 ] || fail "closed window: exit $r"
    [ "$(tail -n 1 "$work/t.csv" | cut -d, -f1)" = "5" ] || fail "the window did not close in frame 5"
    ;;
  RecordAndReplay)
    # A played attempt recorded, then watched on the demo path and on the
    # time-attack watch path: the same trace, frame for frame. Plays write no
    # settings file and nothing in replay/.
    with_playground
    cd "$work" || fail "cd"
    "$runner" --dir "$work/run" --play 0 --input "$source/tests/map/fixtures/playground_clear.input" \
      --frames 2000 --trace a.csv --record r.rpy >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "recording run: exit $r"
    [ -s r.rpy ] || fail "no recording"
    frames=$(($(wc -l <a.csv) - 1))
    [ "$(wc -c <r.rpy)" -eq $(((frames + 5) * 4)) ] || fail "recording size for $frames frames"
    "$runner" --dir "$work/run" --replay r.rpy --trace b.csv >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "demo path: exit $r"
    [ "$(tail -n 1 "$work/out.txt")" = "map result: cleared" ] || fail "demo path: last line"
    cmp -s a.csv b.csv || fail "the demo path's trace differs"
    "$runner" --dir "$work/run" --play 0 --replay r.rpy --trace c.csv >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "watch path: exit $r"
    cmp -s a.csv c.csv || fail "the watch path's trace differs"
    [ ! -e "$work/run/vkconfig.cfg" ] || fail "a play wrote the settings file"
    [ ! -e "$work/run/replay" ] || fail "a play wrote in replay/"
    # A short run: the window's close ends it in its frame.
    "$runner" --dir "$work/run" --play 0 --frames 10 --trace d.csv >"$work/out.txt"
    r=$?
    [ $r -eq 12 ] || fail "--frames 10: exit $r"
    [ "$(tail -n 1 d.csv | cut -d, -f1)" = "10" ] || fail "--frames 10: last trace frame"
    grep -q '^frames: 10 ' "$work/out.txt" || fail "--frames 10: frame line"
    ;;
  ReplayErrors)
    with_playground
    cd "$work" || fail "cd"
    "$runner" --dir "$work/run" --replay missing.rpy >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 3 ] || fail "a missing replay"
    grep -q 'missing.rpy' "$work/err.txt" || fail "no message for the missing replay"
    printf '\073\000\000\000' >bad.rpy  # map 59: no map the game plays
    "$runner" --dir "$work/run" --replay bad.rpy >"$work/out.txt" 2>&1
    [ $? -eq 3 ] || fail "a replay of a map that is never played"
    rm -f "$work/run/dat/ch25.dat"
    printf '\005\000\000\000' >five.rpy  # map 5: no file in this folder
    "$runner" --dir "$work/run" --replay five.rpy >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 3 ] || fail "a replay of a missing map"
    grep -q 'ch25.dat' "$work/err.txt" || fail "no message for the replay's missing map"
    for bad in "--replay five.rpy --record x.rpy" "--replay five.rpy --mode story" "--record x.rpy"; do
      # shellcheck disable=SC2086
      "$runner" --dir "$work/run" $bad >"$work/out.txt" 2>&1
      [ $? -eq 2 ] || fail "accepted: $bad"
    done
    ;;
  TitleSequenceQuits)
    # The title driven by keys: TIME ATTACK opens the map select, cancel
    # comes back to the same title picture, QUIT GAME ends the program with 0.
    with_data
    cd "$work" || fail "cd"
    printf '%s\n' '900 0x01 # down: TIME ATTACK' '905 0' '910 0x10' '915 0' '1100 0x20 # cancel' '1105 0' \
      '1300 0x08 # up: QUIT GAME' '1305 0' '1310 0x10' '1315 0' >title.txt
    "$runner" --dir "$work/run" --input title.txt --dump 880:title.png --dump 950:select.png \
      --dump 1200:back.png --frames 3000 >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    grep -q '^result: 0$' "$work/out.txt" || fail "result line"
    cmp -s title.png back.png || fail "the title did not come back"
    cmp -s title.png select.png && fail "TIME ATTACK did not open the select"
    # Without the QUIT GAME press the game is still running.
    head -n 8 title.txt >stay.txt
    "$runner" --dir "$work/run" --input stay.txt --frames 1500 >"$work/out.txt"
    grep -q '^stopped$' "$work/out.txt" || fail "the game ended without QUIT GAME"
    ;;
  EditorLeftAndClosed)
    # The editor's select left with X: the editor returns 0 after the
    # select's 32 frames, having shown its first. A window closed in the
    # select leaves the editor as a cancelled select does (the title loop
    # would see the close at its next pump). The editor plays no map.
    with_data
    printf '0 0x20\n1 0\n' >"$work/leave.txt"
    "$runner" --dir "$work/run" --editor --input "$work/leave.txt" --dump 0:"$work/select.png" >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "exit $r"
    grep -q '^frames: 32 ' "$work/out.txt" || fail "frame count"
    grep -q '^result: 0$' "$work/out.txt" || fail "result line"
    [ -s "$work/select.png" ] || fail "no picture of the select"
    "$runner" --dir "$work/run" --editor --close-at 5 >"$work/out.txt"
    r=$?
    [ $r -eq 0 ] || fail "closed: exit $r"
    grep -q '^frames: 5 ' "$work/out.txt" || fail "closed: frame count"
    "$runner" --dir "$work/run" --editor --frames 3 >"$work/out.txt" || fail "--frames"
    grep -q '^frames: 3 ' "$work/out.txt" || fail "stopped: frame count"
    for bad in "--play 0" "--replay x.rpy" "--trace t.csv" "--mode story"; do
      # shellcheck disable=SC2086
      "$runner" --dir "$work/run" --editor $bad >"$work/out.txt" 2>&1
      [ $? -eq 2 ] || fail "--editor $bad accepted"
    done
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok"
