#!/usr/bin/env bash
# bench_export: times quillctl export of 12-megapixel camera-like JPEGs (size 1024, quality 85, a text
# and an image watermark, EXIF and XMP kept) against vipsthumbnail and ImageMagick on the same
# files, alternating over a few rounds. See README.md.
set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=bench_lib.sh
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
parse_options bench_export "pictures to export" "$@"

require_tools bench_export convert exiv2 vipsthumbnail
"$quillctl" help export >/dev/null 2>&1 || { echo "bench_export: $quillctl has no export command" >&2; exit 1; }

make_pictures "$files" "$data_root"

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_export.XXXXXX")
trap 'rm -rf "$work"' EXIT
link_pictures "$files" "$work/src"
sources=("$work"/src/*.jpg)

# The archive: the pictures imported where they are (not timed), all in one album, each with a
# photographer, a description and keywords so that XMP and IPTC are written.
export QUILLORA_HOME=$work/home
mkdir -p "$QUILLORA_HOME"
archive=$work/archive.adb
"$quillctl" create "$archive" >/dev/null
"$quillctl" --archive "$archive" import "$work/src" --target "$work/archive-images" --keywords "bench;export" >/dev/null
"$quillctl" --archive "$archive" album add Bench >/dev/null
"$quillctl" --archive "$archive" album add-photos 1 $(seq 1 "$files") >/dev/null
convert -size 400x200 xc:none -fill '#ffffffc0' -draw 'roundrectangle 10,10 390,190 30,30' \
  -fill '#203060' -pointsize 72 -gravity center -annotate 0 'LOGO' "$work/logo.png"
cat "$work"/archive-images/*/*.jpg "${sources[@]}" >/dev/null  # every run starts from the page cache

convert_each() {
  local f
  for f in "$@"; do convert "$f" -resize 1024x1024 -quality 85 "$work/magick/$(basename "$f")"; done
}

for ((round = 1; round <= rounds; round++)); do
  rm -rf "$work/out" "$work/vips" "$work/magick" && mkdir "$work/vips" "$work/magick"
  timed export "$quillctl" --archive "$archive" export --album 1 --to "$work/out" --size 1024 --quality 85 \
    --watermark-text '(c) {PHOTOGRAPHER}' --watermark-image "$work/logo.png"
  made=$(find "$work/out" -type f -name '*.jpg' | wc -l)
  if ((made != files)); then
    echo "bench_export: round $round wrote $made of $files pictures:" >&2
    cat "$work/export.log" >&2
    exit 1
  fi
  line="round $round: export $last s,"
  timed vipsthumbnail vipsthumbnail --size 1024 -o "$work/vips/%s_v.jpg[Q=85]" "${sources[@]}"
  line+=" vipsthumbnail $last s,"
  timed convert convert_each "${sources[@]}"
  echo "$line convert $last s"
done

declare -A wall_median=() cpu_median=()
echo "$files pictures of 4000 x 3000 at 1024, medians of $rounds rounds on $(nproc) cores (processor time: user + system):"
for name in export vipsthumbnail convert; do
  wall_median[$name]=$(median "${wall[$name]}")
  cpu_median[$name]=$(median "${cpu[$name]}")
  case $name in
    export) label="quillctl export (watermarks)" ;;
    vipsthumbnail) label="vipsthumbnail --size 1024" ;;
    convert) label="convert -resize, file by file" ;;
  esac
  awk -v label="$label" -v w="${wall_median[$name]}" -v c="${cpu_median[$name]}" -v n="$files" \
    'BEGIN { printf "  %-30s %8.2f s  %6.1f ms/file   processor %8.2f s  %6.1f ms/file\n", label, w, w * 1000 / n, c, c * 1000 / n }'
done
for name in vipsthumbnail convert; do
  awk -v name="$name" -v w="${wall_median[export]}" -v bw="${wall_median[$name]}" \
    -v c="${cpu_median[export]}" -v bc="${cpu_median[$name]}" \
    'BEGIN { printf "export / %s: %.2f (processor time %.2f)\n", name, w / bw, c / bc }'
done
