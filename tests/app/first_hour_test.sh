#!/usr/bin/env bash
# A photographer's first hour under a real window manager: a card imported with quillctl into a new
# archive, then quill4's first start on a virtual screen with openbox. Every window the program shows
# must lie within the screen, title bar included; the first start (with its startup options and the
# photo browser on the imported batch) and the viewer it opens are kept as pictures for a person.
#   first_hour_test.sh BIN_DIR TESTDATA_DIR ARTEFACT_DIR
set -euo pipefail
BIN=$1 TESTDATA=$2 OUT=$3
for tool in Xvfb openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/quill4-first-hour.XXXXXX)
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

cp "$BIN"/{new.adb,graphicformats.xml,NoRawThumbnail.jpg,NoMovieThumbnail.jpg} "$WORK"
export QUILLORA_HOME=$WORK
"$BIN/quillctl" new-archive Card "$WORK/archive" >/dev/null
"$BIN/quillctl" --json import "$TESTDATA/camera-jpeg" >"$WORK/import.json"
BATCH=$("$BIN/quillctl" --json browse batches | sed -n 's/.*"id": *\([0-9]*\).*/\1/p' | head -1)
[ -n "$BATCH" ] || { echo "no batch was imported"; exit 1; }

# The last session left a photo browser on the imported batch, reaching past the screen's corner.
ASF=$WORK/quill4.asf
sed -i -e 's/^TArchiveState.ShowPreviousWindows=.*/TArchiveState.ShowPreviousWindows=1/' \
       -e 's/^TArchiveState.maxPreviousWindows=.*/TArchiveState.maxPreviousWindows=5/' \
       -e '/^TFormList\./d' "$ASF"
cat >>"$ASF" <<ASF
TFormList.aantal=1
TFormList.form0=classname=TfrmBrowseFotos|top=700|left=1100|width=900|height=500|docked=False|selitem=Year/batch|selid=$BATCH
ASF

n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
unset QT_QPA_PLATFORM
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1
"$BIN/quill4" >"$WORK/quill4.log" 2>&1 &
QUILL=$!
PIDS+=($QUILL)

# Waits until a visible window's title matches, or fails.
wait_for() {
  for _ in $(seq 150); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "no window \"$1\" appeared"; xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null || true
  cat "$WORK/quill4.log"; exit 1
}

# Every visible window of the program, its frame included, within the 1600 x 1000 screen.
check_windows() {
  local failed=0
  for id in $(xdotool search --onlyvisible --pid "$QUILL" 2>/dev/null); do
    local name x y w h extents left right top bottom
    name=$(xdotool getwindowname "$id" 2>/dev/null || echo "?")
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
                                      /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
    [ "$w" -gt 10 ] && [ "$h" -gt 10 ] || continue
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] || [ $((x + w + right)) -gt 1600 ] ||
       [ $((y + h + bottom)) -gt 1000 ]; then
      echo "off the screen: \"$name\" frame $((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
      failed=1
    fi
  done
  return $failed
}

wait_for "Startup options"
wait_for "Photo's by Year/batch"
sleep 4  # the splash fades, the thumbnails and rows arrive
import -window root "$OUT/first-start.png"
check_windows

# "View a batch" is preselected with an archive open: Enter opens the viewer on the newest batch.
xdotool search --onlyvisible --name "Startup options" windowactivate --sync key --clearmodifiers Return
wait_for "Photo's by Year/Batch"
sleep 3
import -window root "$OUT/viewer.png"
check_windows

echo "pictures: $OUT/first-start.png $OUT/viewer.png"
