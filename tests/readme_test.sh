#!/bin/sh
# The README's examples, run as a new developer runs them: every command of
# its ```sh blocks, in order, in one shell, from a checkout root whose build
# holds a fresh copy of the game folder. Each must succeed; the results the
# README states in a trailing comment are checked:
#   # prints: TEXT   the last line the command printed
#   # exit N         its exit code (otherwise 0)
#   # same: A B      two files that must be equal
# The examples write only into scratch folders of their own: nothing may
# appear in the checkout. (```shell blocks are not run: installs, the game
# on a display, the probe.)
#   readme_test.sh SOURCE_DIR BUILD_DIR
set -u
source=$1
build=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

root=$work/checkout
mkdir -p "$root/build" "$work/cmds" "$work/tmp"
cp -R "$build/game" "$root/build/game" || fail "copy of the game folder"
# The maps as a fresh build puts them there, whatever the map editor changed.
cp "$build"/maps/shipped/dat/*.dat "$root/build/game/dat/" || fail "the shipped maps"
ln -s "$build/routes" "$root/build/routes"
ln -s "$source/tests" "$root/tests"
cp "$source/README.md" "$root/README.md"

# One file per command (a command with its continuation lines).
awk -v dir="$work/cmds" '
  /^```sh$/ { block = 1; next }
  /^```/ { block = 0; next }
  block {
    cmd = cmd $0 "\n"
    if ($0 ~ /\\$/) next
    n++
    file = sprintf("%s/%03d.sh", dir, n)
    printf "%s", cmd > file
    close(file)
    cmd = ""
  }' "$source/README.md"
count=$(ls "$work/cmds" | wc -l)
[ "$count" -ge 10 ] || fail "only $count commands found in the README"

before=$(cd "$root" && find . | sort)
cd "$root" || fail "cd"
# Scratch folders the examples make land here and go with the test.
export TMPDIR="$work/tmp"
for f in "$work"/cmds/*.sh; do
  cmd=$(cat "$f")
  eval "$cmd" >"$work/out.txt" 2>"$work/err.txt" </dev/null
  status=$?
  want=$(sed -n 's/.*# exit \([0-9][0-9]*\).*/\1/p' "$f")
  [ "$status" -eq "${want:-0}" ] || { cat "$work/err.txt"; fail "exit $status: $cmd"; }
  printed=$(sed -n 's/.*# prints: //p' "$f")
  if [ -n "$printed" ]; then
    [ "$(tail -n 1 "$work/out.txt")" = "$printed" ] || fail "printed '$(tail -n 1 "$work/out.txt")': $cmd"
  fi
  same=$(sed -n 's/.*# same: //p' "$f")
  if [ -n "$same" ]; then
    eval "set -- $same"
    [ -s "$1" ] && cmp -s "$1" "$2" || fail "$1 and $2 differ: $cmd"
  fi
done
after=$(cd "$root" && find . | sort)
[ "$before" = "$after" ] || fail "the examples wrote into the checkout: $(echo "$after" | grep -vxF "$before")"
echo "$count README commands run"
exit 0
