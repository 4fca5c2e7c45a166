#!/usr/bin/env bash
# bench_webalbum: times quillctl webalbum (gallery layout, large pictures at 800 and thumbnails at 150
# pixels) against the plain export of the same album, and its FTP upload to pyftpdlib on loopback
# against curl, alternating over a few rounds. See README.md.
set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=bench_lib.sh
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
parse_options bench_webalbum "photos in the album" "$@"
[[ " $* " == *" --files "* ]] || files=500

require_tools bench_webalbum convert exiv2 curl
python=/usr/bin/python3
"$python" -c 'import pyftpdlib' 2>/dev/null || { echo "bench_webalbum: python3-pyftpdlib is missing" >&2; exit 1; }
"$quillctl" help webalbum >/dev/null 2>&1 || { echo "bench_webalbum: $quillctl has no webalbum command" >&2; exit 1; }

make_pictures "$files" "$data_root"

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_webalbum.XXXXXX")
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/src" "$work/ftp"
link_pictures "$files" "$work/src"

# The FTP server: one user, a password that never appears on a command line.
port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
password=bench-$RANDOM-$RANDOM
"$python" -m pyftpdlib -i 127.0.0.1 -p "$port" -u bench -P "$password" -d "$work/ftp" -w >"$work/ftp.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q "starting FTP server" "$work/ftp.log" 2>/dev/null && break; sleep 0.1; done
printf 'machine 127.0.0.1 login bench password %s\n' "$password" >"$work/netrc"
chmod 600 "$work/netrc"

# The archive: the pictures imported (not timed), one album in a category that publishes to the server.
export QUILLORA_HOME=$work/home
mkdir -p "$QUILLORA_HOME"
archive=$work/archive.adb
q() { "$quillctl" --archive "$archive" "$@"; }
"$quillctl" create "$archive" >/dev/null
q import "$work/src" --target "$work/archive-images" >/dev/null
printf '%s\n' "$password" | q website add Bench --host "127.0.0.1:$port" --user bench --password-stdin --dir site >/dev/null
q album-category add Bench --website 1 >/dev/null
q album add Album --category 1 >/dev/null
q album add-photos 1 $(seq 1 "$files") >/dev/null
cat "$work"/archive-images/*/*.jpg >/dev/null  # every run starts from the page cache

curl_each() {  # folder files...
  local folder=$1 f
  shift
  for f in "$@"; do
    curl -s --netrc-file "$work/netrc" --ftp-create-dirs -T "$f" "ftp://127.0.0.1:$port/$folder/" || return 1
  done
}
curl_once() {  # folder files...
  local folder=$1 list
  shift
  list=$(IFS=,; echo "$*")
  curl -s --netrc-file "$work/netrc" --ftp-create-dirs -T "{$list}" "ftp://127.0.0.1:$port/$folder/"
}

for ((round = 1; round <= rounds; round++)); do
  rm -rf "$work/web" "$work/plain" "$work/ftp"/*
  timed generate q webalbum --album 1 --to "$work/web" --layout 4 --large 800 --thumbnail 150
  line="round $round: webalbum $last s,"
  timed export q export --album 1 --to "$work/plain" --size 800
  line+=" export $last s,"
  # The pages and pictures are there now: this run only uploads them.
  timed upload q webalbum --album 1 --to "$work/web" --layout 4 --large 800 --thumbnail 150 --upload
  uploaded=$(find "$work/ftp" -type f | wc -l)
  written=$(find "$work/web" -type f | wc -l)
  if ((uploaded != written)); then
    echo "bench_webalbum: round $round uploaded $uploaded of $written files:" >&2
    cat "$work/upload.log" >&2
    exit 1
  fi
  line+=" upload $last s,"
  mapfile -t sent < <(find "$work/web" -type f | sort)
  timed curl_each curl_each each "${sent[@]}"
  line+=" curl per file $last s,"
  timed curl_once curl_once once "${sent[@]}"
  echo "$line curl in one call $last s"
done

declare -A wall_median=() cpu_median=()
echo "$files photos of 4000 x 3000, gallery with 800 and 150 pixels, medians of $rounds rounds on $(nproc) cores:"
for name in generate export upload curl_each curl_once; do
  wall_median[$name]=$(median "${wall[$name]}")
  cpu_median[$name]=$(median "${cpu[$name]}")
  awk -v label="$name" -v w="${wall_median[$name]}" -v c="${cpu_median[$name]}" \
    'BEGIN { printf "  %-12s %8.2f s   processor %8.2f s\n", label, w, c }'
done
awk -v g="${wall_median[generate]}" -v e="${wall_median[export]}" -v u="${wall_median[upload]}" \
  -v one="${wall_median[curl_once]}" -v each="${wall_median[curl_each]}" 'BEGIN {
    printf "webalbum / export: %.2f (goal at most 1.30)\n", g / e
    printf "upload / curl in one call: %.2f (goal at most 1.00); upload / curl per file: %.2f\n", u / one, u / each }'
