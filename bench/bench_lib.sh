# Shared by the benchmark scripts (sourced): their options, the generated camera-like pictures,
# timing and medians.

# parse_options NAME WHAT "$@": the options every picture benchmark takes; sets files, rounds,
# data_root and quillctl (the quillctl beside the script unless given). WHAT says what the files are.
parse_options() {
  local name=$1 what=$2
  shift 2
  files=200
  rounds=3
  data_root=${QUILLORA_BENCH_DATA:-${XDG_CACHE_HOME:-$HOME/.cache}/quillora-bench}
  quillctl=$(dirname "$(readlink -f "$0")")/quillctl
  local usage="usage: $name [--files N] [--rounds N] [--data DIR] [--quillctl PATH]
  --files N       $what (default 200)
  --rounds N      timed rounds, the three runs alternating (default 3)
  --data DIR      where the generated pictures are kept between runs
                  (default \$QUILLORA_BENCH_DATA, else ~/.cache/quillora-bench)
  --quillctl PATH the program to time (default: the quillctl beside this script)"
  while (($#)); do
    case $1 in
      --files | --rounds | --data | --quillctl)
        (($# >= 2)) || { echo "$usage" >&2; exit 2; }
        case $1 in
          --files) files=$2 ;;
          --rounds) rounds=$2 ;;
          --data) data_root=$2 ;;
          --quillctl) quillctl=$2 ;;
        esac
        shift 2
        ;;
      -h | --help) echo "$usage"; exit 0 ;;
      *) echo "$usage" >&2; exit 2 ;;
    esac
  done
  [[ $files =~ ^[1-9][0-9]*$ && $rounds =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
}

# require_tools NAME TOOL...: ends the benchmark with a clear line when a program is missing.
require_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
}

# make_pictures FILES DATA_ROOT: makes (once) FILES JPEGs of 4000 x 3000 with EXIF in
# DATA_ROOT/import-4000x3000 and sets data to that folder.
make_pictures() {
  local files=$1 data_root=$2
  # Made once and kept: a 12-megapixel picture takes ImageMagick seconds. A new generator version
  # starts the folder afresh.
  local kGenerator=1
  data=$data_root/import-4000x3000
  if [[ $(cat "$data/.generator" 2>/dev/null) != "$kGenerator" ]]; then
    rm -rf "$data"
  fi
  mkdir -p "$data"
  echo "$kGenerator" >"$data/.generator"

  # Every picture shares one texture (plasma clouds with sensor-like grain), moved by a different
  # offset, under its own gradient and shapes: JPEGs of a camera's typical size, no two alike.
  base=$data/.texture.ppm
  if [[ ! -s $base ]]; then
    echo "bench: making the shared texture (once)"
    convert -size 4000x3000 -seed 7 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian -depth 8 "ppm:$base.part"
    mv "$base.part" "$base"
  fi

  missing=0
  for ((n = 1; n <= files; n++)); do [[ -s $data/$(printf 'IMG_%04d.jpg' "$n") ]] || missing=$((missing + 1)); done
  if ((missing)); then
    echo "bench: making $missing pictures of 4000 x 3000 in $data (kept for later runs)"
    rm -f "$data"/*.part.jpg
    seq 1 "$files" | xargs -P "$(nproc)" -I{} bash -c 'make_picture "$@"' _ {} "$data" "$base"
  fi
}

# link_pictures FILES FOLDER: the first FILES pictures of $data in FOLDER (hard links where the file
# system allows).
link_pictures() {
  local files=$1 folder=$2 n f
  mkdir -p "$folder"
  for ((n = 1; n <= files; n++)); do
    f=$data/$(printf 'IMG_%04d.jpg' "$n")
    ln "$f" "$folder/" 2>/dev/null || cp "$f" "$folder/"
  done
}

make_picture() {
  local n=$1 data=$2 base=$3
  local out
  out=$data/$(printf 'IMG_%04d.jpg' "$n")
  [[ -s $out ]] && return 0
  RANDOM=$n
  local colour=() c
  for _ in 1 2 3 4 5; do
    printf -v c '#%02x%02x%02x' $((RANDOM % 256)) $((RANDOM % 256)) $((RANDOM % 256))
    colour+=("$c")
  done
  local dx=$((RANDOM % 4000)) dy=$((RANDOM % 3000)) angle=$((RANDOM % 360)) x0=$((RANDOM % 4000)) x1=$((RANDOM % 4000))
  local x=$((RANDOM % 3000 + 500)) y=$((RANDOM % 2000 + 500)) r=$((RANDOM % 500 + 150))
  local rx=$((RANDOM % 2500)) ry=$((RANDOM % 1500))
  convert "$base" -roll "+$dx+$dy" \
    \( -size 4000x3000 -define gradient:angle=$angle "gradient:${colour[0]}-${colour[1]}" \) \
    -compose overlay -composite -compose over \
    -fill "${colour[2]}" -draw "circle $x,$y $((x + r)),$y" \
    -fill "${colour[3]}90" -draw "rectangle $rx,$ry $((rx + 1400)),$((ry + 1300))" \
    -stroke "${colour[4]}" -strokewidth 25 -draw "line $x0,0 $x1,2999" \
    -quality 92 -sampling-factor 2x2 "$out.part.jpg"
  exiv2 -M"set Exif.Image.Make Ascii Quillbench" -M"set Exif.Image.Model Ascii Synthetic 12MP" \
    -M"set Exif.Image.Orientation Short 1" \
    -M"set Exif.Photo.DateTimeOriginal Ascii 2024:05:17 $(printf '%02d:%02d:%02d' $((8 + n / 3600 % 12)) $((n / 60 % 60)) $((n % 60)))" \
    -M"set Exif.Photo.ExposureTime Rational 1/$((60 * (1 + n % 8)))" -M"set Exif.Photo.FNumber Rational $((28 + n % 53))/10" \
    -M"set Exif.Photo.ISOSpeedRatings Short $((100 << (n % 5)))" "$out.part.jpg"
  mv "$out.part.jpg" "$out"
}
export -f make_picture

# Needs work (a scratch folder) set by the caller.
# One timed run: wall-clock seconds and the processor seconds (user + system) of everything it
# started; the latter stay meaningful when other work shares the machine.
declare -A wall=() cpu=()
timed() {  # name command...
  local name=$1 times real user sys
  shift
  if ! times=$({
    TIMEFORMAT='%3R %3U %3S'
    time "$@" >"$work/$name.log" 2>&1
  } 2>&1); then
    echo "bench: $name failed:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  read -r real user sys <<<"$times"
  wall[$name]+="$real "
  cpu[$name]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') "
  last=$real
}

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
