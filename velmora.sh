#!/usr/bin/env bash
# One entry for people and CI:
#   ./velmora.sh play   install what is missing, build, start the game
#   ./velmora.sh test   install what is missing, build, run every test
# Other commands: setup, build, bench, sanitize (tests under ASan+UBSan),
# fuzz [SECONDS] (every libFuzzer target of tools/fuzz for SECONDS each).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

# Debian packages the build, the tests and the game need.
PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libvorbis-dev libogg-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libfreetype-dev
  fonts-ipafont-gothic fonts-dejavu-core espeak-ng libespeak-ng-dev
  libgtest-dev libbenchmark-dev
)

# What the fuzz targets need beside: clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # Another install (an unattended upgrade, a second terminal) may hold the
  # package locks: wait for it rather than fail at once.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

setup() { install_missing "${PACKAGES[@]}"; }

# The fuzz targets, each run for $1 seconds from a corpus seeded with the
# built game's files (at most 256 KB each) and tools/fuzz/seeds. Inputs that
# fail are kept in build-fuzz/findings/TARGET/; each becomes a fixture of the
# normal tests once its fault is mended.
fuzz() {
  local seconds=${1:-60}
  install_missing "${FUZZ_PACKAGES[@]}"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_CONTENT=OFF >/dev/null
  local targets=(image sound settings map replay font)
  cmake --build build-fuzz -j "$JOBS" --target "${targets[@]/#/fuzz_}"
  local game=$BUILD_DIR/game failed=0
  for t in "${targets[@]}"; do
    # Absolute: each target works in a scratch folder of its own.
    local corpus=$PWD/build-fuzz/corpus/$t findings=$PWD/build-fuzz/findings/$t
    mkdir -p "$corpus" "$findings"
    cp tools/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
    case $t in
      image) seed_from "$corpus" "$game"/dat/ch0*.dat "$game"/dat/ch1*.dat ;;
      sound) seed_from "$corpus" "$game"/se/* ;;
      map) seed_from "$corpus" "$game"/dat/ch[2-7]*.dat ;;
      replay) seed_from "$corpus" "$game"/dat/*.rpy "$game"/replay/*.rpy ;;
    esac
    echo "== fuzz_$t for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
      build-fuzz/tools/fuzz/fuzz_"$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$findings"/ -print_final_stats=1 "$corpus" 2>&1 | tail -n 20 || failed=1
  done
  return $failed
}

# Copies the files given (those that exist, up to 256 KB) into the corpus $1.
seed_from() {
  local corpus=$1
  shift
  for f in "$@"; do
    [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 262144 ] && cp "$f" "$corpus"/
  done
  return 0
}

build() {
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

case "${1:-}" in
  setup) setup ;;
  build) setup; build ;;
  play)
    setup; build
    exec "$BUILD_DIR/game/tolbrisk"
    ;;
  test)
    setup; build
    cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS"
    ;;
  sanitize)
    setup; BUILD_DIR=build-sanitize build -DVELMORA_SANITIZE=ON
    cd build-sanitize && ctest --output-on-failure -j "$JOBS"
    ;;
  fuzz)
    setup; build   # the game's own files seed the corpora
    fuzz "${2:-60}"
    ;;
  bench)
    setup; build -DCMAKE_BUILD_TYPE=Release
    "$BUILD_DIR/tools/bench/velmora_bench"
    "$BUILD_DIR/tools/bench/velmora_frame_report"
    ;;
  *)
    echo "usage: $0 play|test|setup|build|bench|sanitize|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
