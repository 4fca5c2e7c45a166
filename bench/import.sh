#!/usr/bin/env bash
# bench_import: times quillctl's folder import of 12-megapixel camera-like JPEGs against
# vipsthumbnail and djpeg on the same files, alternating over a few rounds. See README.md.
set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=bench_lib.sh
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
parse_options bench_import "pictures to import" "$@"

require_tools bench_import convert exiv2 djpeg

# --- the pictures ----------------------------------------------------------------------------------
make_pictures "$files" "$data_root"

# --- the runs --------------------------------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_import.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Exactly the first N pictures, linked (copied across file systems) into a folder of their own.
link_pictures "$files" "$work/src"
sources=("$work"/src/*.jpg)
cat "${sources[@]}" >/dev/null  # every run starts with the files in the page cache

have_import=0
if [[ -x $quillctl ]] && "$quillctl" help import >/dev/null 2>&1; then
  have_import=1
else
  echo "bench_import: $quillctl has no import command; only the baselines are timed"
fi
have_vips=0
if command -v vipsthumbnail >/dev/null; then
  have_vips=1
else
  echo "bench_import: vipsthumbnail is missing (scripts/install-deps.sh installs libvips-tools); not timed"
fi

djpeg_each() {
  local f
  for f in "$@"; do djpeg -scale 1/8 "$f" >/dev/null; done
}

for ((round = 1; round <= rounds; round++)); do
  line="round $round:"
  if ((have_import)); then
    "$quillctl" create "$work/archive.adb" >/dev/null
    timed import "$quillctl" --archive "$work/archive.adb" import "$work/src" --target "$work/target"
    made=$(find "$work/target" -type f -name '*.jpg' | wc -l)
    photos=$("$quillctl" --archive "$work/archive.adb" --json info | sed -n 's/^ *"FOTO": *\([0-9]*\).*/\1/p') || photos=
    if ((made != files || photos != files)); then
      echo "bench_import: round $round copied $made and catalogued ${photos:-no} of $files files:" >&2
      cat "$work/import.log" >&2
      exit 1
    fi
    rm -rf "$work/target" "$work/archive.adb"
    line+=" import $last s,"
  fi
  if ((have_vips)); then
    rm -rf "$work/vips" && mkdir "$work/vips"
    timed vipsthumbnail vipsthumbnail --size 256 -o "$work/vips/%s.jpg" "${sources[@]}"
    line+=" vipsthumbnail $last s,"
  fi
  timed djpeg djpeg_each "${sources[@]}"
  echo "$line djpeg $last s"
done

declare -A wall_median=() cpu_median=()
echo "$files pictures of 4000 x 3000, medians of $rounds rounds on $(nproc) cores (processor time: user + system):"
for name in import vipsthumbnail djpeg; do
  [[ -n ${wall[$name]:-} ]] || continue
  wall_median[$name]=$(median "${wall[$name]}")
  cpu_median[$name]=$(median "${cpu[$name]}")
  case $name in
    import) label="quillctl import" ;;
    vipsthumbnail) label="vipsthumbnail --size 256" ;;
    djpeg) label="djpeg -scale 1/8, file by file" ;;
  esac
  awk -v label="$label" -v w="${wall_median[$name]}" -v c="${cpu_median[$name]}" -v n="$files" \
    'BEGIN { printf "  %-30s %8.2f s  %6.1f ms/file   processor %8.2f s  %6.1f ms/file\n", label, w, w * 1000 / n, c, c * 1000 / n }'
done
((have_import)) || exit 1
for name in vipsthumbnail djpeg; do
  [[ -n ${wall_median[$name]:-} ]] || continue
  awk -v name="$name" -v w="${wall_median[import]}" -v bw="${wall_median[$name]}" \
    -v c="${cpu_median[import]}" -v bc="${cpu_median[$name]}" \
    'BEGIN { printf "import / %s: %.2f (processor time %.2f)\n", name, w / bw, c / bc }'
done
