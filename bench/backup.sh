#!/usr/bin/env bash
# bench_backup: times quillctl backup of an archive's pictures into an empty folder, and its restore
# into another, against cp -r and rsync -a of the same folder, alternating over a few rounds; then
# the recording of a set of 100,000 files (bench_backup_record, the catalogue alone). See README.md.
set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=bench_lib.sh
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
parse_options bench_backup "pictures in the archive (the task's figure is 2000)" "$@"

require_tools bench_backup convert exiv2 rsync cmp

# --- the archive -----------------------------------------------------------------------------------
make_pictures "$files" "$data_root"
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_backup.XXXXXX")
trap 'rm -rf "$work"' EXIT
link_pictures "$files" "$work/src"
[[ -x $quillctl ]] && "$quillctl" help backup >/dev/null 2>&1 || { echo "bench_backup: $quillctl has no backup command" >&2; exit 1; }
echo "bench_backup: importing $files pictures (not timed)"
"$quillctl" create "$work/archive.adb" >/dev/null
"$quillctl" --archive "$work/archive.adb" import "$work/src" --target "$work/images" >"$work/import.log" 2>&1 ||
  { cat "$work/import.log" >&2; exit 1; }
images=$(find "$work/images" -type f | wc -l)
((images == files)) || { echo "bench_backup: the import made $images of $files files" >&2; exit 1; }
size=$(du -sm "$work/images" | cut -f1)

# Every run reads from and writes to the same file system, starting with the pictures in the page
# cache and the target empty; what a run wrote is flushed before the next starts.
settle() { rm -rf "$work/out"; sync; cat "$work"/images/*/* >/dev/null 2>&1 || true; }
set_id=0
for ((round = 1; round <= rounds; round++)); do
  "$quillctl" --archive "$work/archive.adb" backup reset --everything >/dev/null
  settle
  timed backup "$quillctl" --archive "$work/archive.adb" backup --to "$work/out" --incremental --name "round $round"
  set_id=$(sed -n 's/^Backup set \([0-9]*\) .*/\1/p' "$work/backup.log")
  copied=$(find "$work/out" -type f | wc -l)
  ((copied == files)) || { echo "bench_backup: the backup wrote $copied of $files files" >&2; exit 1; }
  line="round $round: quillctl backup $last s,"
  rm -rf "$work/restored"
  sync
  timed restore "$quillctl" --archive "$work/archive.adb" restore "$set_id" --to "$work/restored"
  line+=" quillctl restore $last s,"
  if ((round == 1)); then  # the restored files, byte for byte (not timed)
    for f in "$work"/images/*/*; do
      cmp -s "$f" "$work/restored/${f##*/}" || { echo "bench_backup: $f came back different" >&2; exit 1; }
    done
  fi
  rm -rf "$work/restored"
  settle
  timed cp cp -r "$work/images" "$work/out"
  line+=" cp -r $last s,"
  settle
  timed rsync rsync -a "$work/images/" "$work/out/"
  echo "$line rsync -a $last s"
done
echo "$files pictures ($size MB), medians of $rounds rounds on $(nproc) cores (processor time: user + system):"
for name in backup restore cp rsync; do
  w=$(median "${wall[$name]}")
  c=$(median "${cpu[$name]}")
  case $name in
    backup) label="quillctl backup (with set)" ;;
    restore) label="quillctl restore" ;;
    cp) label="cp -r" ;;
    rsync) label="rsync -a" ;;
  esac
  declare "w_$name=$w"
  awk -v label="$label" -v w="$w" -v c="$c" -v mb="$size" \
    'BEGIN { printf "  %-28s %8.2f s  %7.1f MB/s   processor %8.2f s\n", label, w, mb / w, c }'
done
awk -v b="$w_backup" -v r="$w_restore" -v cp="$w_cp" -v rs="$w_rsync" \
  'BEGIN { printf "backup / cp -r: %.2f, restore / cp -r: %.2f, backup / rsync -a: %.2f (goal: at most 1.1 against cp -r)\n", b / cp, r / cp, b / rs }'

record=$(dirname "$(readlink -f "$0")")/bench_backup_record
if [[ -x $record ]]; then
  "$record" --files 100000 --runs 3 | tail -1
else
  echo "bench_backup: $record is missing (build with -DQUILLORA_BENCH=ON); the recording of 100,000 files is not timed"
fi
