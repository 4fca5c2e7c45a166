#!/usr/bin/env bash
# bench_slideshow: the slide-show player on a virtual 1920 x 1080 screen (Xvfb), ShowTime 0 and no
# effect, each slide timed from its advance to its painting, against djpeg decoding the same file
# whole. Prints the ratios; the goal is a median of at most 0.3 and no slide above 1. See README.md.
set -euo pipefail
shopt -s inherit_errexit

here=$(dirname "$(readlink -f "$0")")
# shellcheck source=bench_lib.sh
source "$here/bench_lib.sh"
parse_options bench_slideshow "24-megapixel pictures to show" --files 50 "$@"
require_tools bench_slideshow convert exiv2 djpeg Xvfb
player=$here/bench_slideshow_player
[[ -x $player ]] || { echo "bench_slideshow: $player is missing (build with -DQUILLORA_BENCH=ON)" >&2; exit 1; }

# 24 megapixels: the 12-megapixel camera-like pictures enlarged to 6000 x 4000, made once.
make_pictures "$files" "$data_root"
big=$data_root/slideshow-6000x4000
mkdir -p "$big"
for ((n = 1; n <= files; n++)); do
  name=$(printf 'IMG_%04d.jpg' "$n")
  [[ -s $big/$name ]] || convert "$data/$name" -resize '6000x4000!' -quality 92 -sampling-factor 2x2 "$big/$name"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_slideshow.XXXXXX")
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
mkdir "$work/show"
for ((n = 1; n <= files; n++)); do ln -s "$big/$(printf 'IMG_%04d.jpg' "$n")" "$work/show/"; done
cat "$big"/*.jpg >/dev/null  # both sides start from the page cache

declare -A shown wall cpu
for ((r = 1; r <= rounds; r++)); do
  DISPLAY=$display "$player" "$work/show" "$files" >"$work/player.txt"
  while read -r file ms; do shown[$(basename "$file")]+="$ms "; done <"$work/player.txt"
done
ratios=() slowest=0 slowest_file=
for f in "$big"/*.jpg; do
  name=$(basename "$f")
  [[ -n ${shown[$name]:-} ]] || continue
  decodes=
  for ((r = 1; r <= rounds; r++)); do
    timed djpeg djpeg -outfile /dev/null "$f"
    decodes+="$(awk -v s="$last" 'BEGIN { print s * 1000 }') "
  done
  s=$(median "${shown[$name]}")
  d=$(median "$decodes")
  ratio=$(awk -v s="$s" -v d="$d" 'BEGIN { printf "%.3f", s / d }')
  ratios+=("$ratio")
  printf '%-14s advance-to-painted %8.1f ms   djpeg %8.1f ms   ratio %s\n' "$name" "$s" "$d" "$ratio"
  if awk -v a="$ratio" -v b="$slowest" 'BEGIN { exit !(a > b) }'; then slowest=$ratio slowest_file=$name; fi
done
echo "slides timed: ${#ratios[@]}; median ratio $(median "${ratios[*]}") (goal <= 0.3); slowest $slowest ($slowest_file; goal <= 1)"
