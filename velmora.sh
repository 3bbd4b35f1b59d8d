#!/usr/bin/env bash
# One entry for people and CI:
#   ./velmora.sh play   install what is missing, build, start the game
#   ./velmora.sh test   install what is missing, build, run every test
# Other commands: setup, build, bench, sanitize (tests under ASan+UBSan).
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

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
  bench)
    setup; build -DCMAKE_BUILD_TYPE=Release
    "$BUILD_DIR/tools/bench/velmora_bench"
    ;;
  *)
    echo "usage: $0 play|test|setup|build|bench|sanitize" >&2
    exit 2
    ;;
esac
