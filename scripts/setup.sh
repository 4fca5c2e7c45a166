#!/usr/bin/env bash
# The project's two entry points on a Debian 12 machine, as root:
#   scripts/setup.sh run    install what is needed, build, and start on the demo archive
#   scripts/setup.sh test   install what is needed, build, and run every test
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUILLORA_BUILD_DIR:-$ROOT/build}
MODE=${1:-}

case "$MODE" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

bash "$ROOT/scripts/install-deps.sh"

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

if [ "$MODE" = run ]; then
  # Until the main window exists the main job makes the demo archive and reports on it.
  exec "$BUILD/bin/quillctl" demo
fi

export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600
