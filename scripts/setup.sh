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
  # The program folder: build/bin, or QUILLORA_HOME when set (both programs follow it).
  HOME_DIR=${QUILLORA_HOME:-$BUILD/bin}
  # The demo archive (generated pictures, catalogued) is made on the first run; later runs keep it.
  if [ ! -f "$HOME_DIR/demo.adb" ]; then
    "$BUILD/bin/quillctl" demo
  fi
  # quill4 opens the registry's current archive: the demo one unless another was chosen since.
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD/bin/quill4"
  fi
  echo "No display: quill4 runs on a virtual screen (xvfb-run); see it with e.g." >&2
  echo "  DISPLAY=<its display> import -window root shot.png" >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/bin/quill4"
fi

export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600
