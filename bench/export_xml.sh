#!/usr/bin/env bash
# bench_export_xml: times quillctl export-xml of one album of 100,000 photos with keywords and EXIF
# against isql-fb running the same selects on the same archive. See README.md.
set -euo pipefail
shopt -s inherit_errexit

# shellcheck source=bench_lib.sh
source "$(dirname "$(readlink -f "$0")")/bench_lib.sh"
parse_options bench_export_xml "photos in the album" "$@"
[[ " $* " == *" --files "* ]] || files=100000

require_tools bench_export_xml isql-fb gfix xmllint convert exiv2 python3
"$quillctl" help export-xml >/dev/null 2>&1 || { echo "bench_export_xml: $quillctl has no export-xml command" >&2; exit 1; }

# The archive's shape; another shape (or a new generator) makes it anew.
kShape="export-xml-bench 1: $files photos, 100 per batch, 500 keywords, 3 per photo, 12 EXIF seeds"
kSeeds=12
store=$data_root/export-xml-$files
archive=$store/archive.adb
export QUILLORA_HOME=$store/home
q() { "$quillctl" --archive "$archive" "$@"; }
isql() { isql-fb -q -ch UTF8 "$@"; }

shape_of() {
  [[ -s $archive ]] || return 0
  echo "select txtvalue from systeem where systeemkey = 'BenchShape';" |
    isql -i /dev/stdin "$archive" 2>/dev/null | sed -n 's/^\(export-xml-bench.*\)$/\1/p' | sed 's/ *$//'
}

build_archive() {
  rm -rf "$store"
  mkdir -p "$store/seeds" "$store/images" "$store/files" "$store/albums" "$QUILLORA_HOME"
  echo "bench: building an archive of $files photos in $store (kept for later runs)"
  # The seeds: small JPEGs whose EXIF the program's own import reads and keeps, as it does a camera's.
  local n
  for ((n = 1; n <= kSeeds; n++)); do
    local seed=$store/seeds/$(printf 'SEED_%02d.jpg' "$n")
    convert -size 320x240 "plasma:#$(printf '%02x' $((n * 20)))4080-#f0c0$(printf '%02x' $((n * 19)))" -quality 85 "$seed"
    exiv2 -M"set Exif.Image.Make Ascii Quillbench" -M"set Exif.Image.Model Ascii Synthetic $n" \
      -M"set Exif.Image.Artist Ascii Ann & <Bob>" -M"set Exif.Image.Orientation Short 1" \
      -M"set Exif.Photo.DateTimeOriginal Ascii 2024:05:$(printf '%02d' "$n") 10:11:12" \
      -M"set Exif.Photo.ExposureTime Rational 1/$((60 * n))" -M"set Exif.Photo.FNumber Rational $((28 + n))/10" \
      -M"set Exif.Photo.ISOSpeedRatings Short $((100 * n))" -M"set Exif.Photo.FocalLength Rational $((24 + n))/1" \
      -M"set Exif.Photo.UserComment comment Zürich – 東京 \"quoted\"" "$seed"
  done
  "$quillctl" create "$archive" >/dev/null
  # Filled without waiting for the disk after every transaction; measured as the program leaves it.
  gfix -write async "$archive"
  q import "$store/seeds" --target "$store/images" --keywords "bench;xml" >/dev/null

  # The rest, made from the seeds in the engine: 100 photos to a batch, each with the EXIF record
  # its seed got from the import, three of 500 keywords, and a file of its own (a hard link).
  cat >"$store/fill.sql" <<EOF
set term ^;
execute block as
  declare p integer = 0;
  declare b integer = 0;
  declare k integer = 0;
  declare first_photo integer;
  declare first_seed integer;
  declare next_film integer;
  declare first_keyword integer;
begin
  select min(fotoid), max(fotoid) + 1 from foto into :first_seed, :first_photo;
  select max(filmid) + 1 from film into :next_film;
  select max(keywordid) + 1 from keywords into :first_keyword;
  while (k < 500) do begin
    insert into keywords (keywordid, keyword) values (:first_keyword + :k, 'keyword ' || lpad(:k, 3, '0') || ' & <more>');
    k = k + 1;
  end
  while (p < $files - $kSeeds) do begin
    if (mod(p, 100) = 0) then begin
      b = next_film + p / 100;
      insert into film (filmid, filmtype, filmmerk, reportageid, jaar, maand, volgnr, datum, omschrijving)
        select first 1 :b, filmtype, filmmerk, reportageid, '2025', lpad(mod(:p / 100, 12) + 1, 2, '0'),
          lpad(mod(:p / 100, 999) + 1, 3, '0'), datum, 'Bench batch ' || :b from film;
    end
    insert into foto (fotoid, filmid, kwaliteit, disklabel, omschrijving, fotonr, filename, locatie, reportageid,
        defaultFilename, exifdate, exiftime, exifMake, exifModel, exifXML, searchFilename, photographer)
      select :first_photo + :p, :b, 4, disklabel, 'A walk along the water & "the harbour" <' || :p || '>',
        lpad(mod(:p, 100) + 1, 3, '0'), '$store/files/F' || (:first_photo + :p) || '.jpg', 'Place ' || mod(:p, 10),
        reportageid, '$store/files/F' || (:first_photo + :p) || '.jpg', exifdate, exiftime, exifMake, exifModel,
        exifXML, 'F' || (:first_photo + :p) || '.JPG', 'Ann Berg'
      from foto where fotoid = :first_seed + mod(:p, $kSeeds);
    insert into kw_assoc (parentid, childid) values (:first_photo + :p, :first_keyword + mod(:p * 7, 500));
    insert into kw_assoc (parentid, childid) values (:first_photo + :p, :first_keyword + mod(:p * 7 + 251, 500));
    insert into kw_assoc (parentid, childid) values (:first_photo + :p, :first_keyword + mod(:p * 13 + 97, 500));
    p = p + 1;
  end
end^
set term ;^
commit;
EOF
  isql -i "$store/fill.sql" "$archive"
  echo "select fotoid, filename from foto where filename starting with '$store/files/';" |
    isql -i /dev/stdin "$archive" >"$store/files.txt"
  # Each photo's own file: hard links to the seeds' copies, made in one process.
  python3 - "$store" "$kSeeds" <<'EOF'
import glob, os, sys
store, seeds = sys.argv[1], int(sys.argv[2])
sources = sorted(glob.glob(os.path.join(store, "images", "**", "*.jpg"), recursive=True))[:seeds]
n = 0
for line in open(os.path.join(store, "files.txt")):
    parts = line.split()
    if len(parts) == 2 and parts[0].isdigit():
        os.link(sources[n % len(sources)], parts[1])
        n += 1
print(f"bench: {n} photo files linked")
EOF
  # The album through the program: a category that keeps its albums' pictures, one album of all.
  q album-category add Bench --directory "$store/albums" >/dev/null
  q album add "Bench & <all> – Zürich" --category 1 >/dev/null
  # isql-fb is done with the archive before quillctl opens it: the embedded engine takes one at a time.
  echo "select fotoid from foto order by fotoid;" | isql -i /dev/stdin "$archive" >"$store/ids.txt"
  grep -E '^ *[0-9]+ *$' "$store/ids.txt" | xargs -n 5000 "$quillctl" --archive "$archive" album add-photos 1 >/dev/null
  echo "update or insert into systeem (systeemkey, txtvalue) values ('BenchShape', '$kShape') matching (systeemkey); commit;" |
    isql -i /dev/stdin "$archive"
  gfix -write sync "$archive"
}

if [[ $(shape_of) != "$kShape" ]]; then
  started=$(date +%s)
  build_archive
  echo "bench: built in $(($(date +%s) - started)) s"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/bench_export_xml.XXXXXX")
trap 'rm -rf "$work"' EXIT

# What the run reads, statement for statement: the album's links, its photos a thousand at a time
# for the album items (TdmAlbum::AlbumPhotos) and again for the document (TdmAlbumXml), each chunk
# with its keyword links, copies and batches (TFoto::LoadChildrenBulk), and the archive's keywords.
echo "select a.childid, f.filmid from al_assoc a join foto f on f.fotoid = a.childid where a.parentid = 1 order by 1;" |
  isql -i /dev/stdin "$archive" | awk 'NF == 2 && $1 ~ /^[0-9]+$/ { print $1, $2 }' >"$work/ids"
photos=$(wc -l <"$work/ids")
((photos == files)) || { echo "bench_export_xml: the album holds $photos photos, not $files" >&2; exit 1; }
{
  echo "select * from keywords;"
  echo "select fotoid, volgnr, oms from foto inner join al_assoc on foto.fotoid = al_assoc.childid and al_assoc.parentid = 1;"
  awk -v first="fotoid, filmid, fotonr, filename, defaultfilename" \
    -v second="fotoid, filmid, fotonr, locatie, omschrijving, filename, defaultfilename, exifxml, exifdate, exiftime, photographer" '
    function flush(   c, columns) {
      if (ids == "") return
      for (c = 1; c <= 2; c++) {
        columns = c == 1 ? first : second
        print "select " columns " from foto where fotoid in (" ids ");"
        print "select parentid, childid from KW_ASSOC where parentid in (" ids ") order by associd;"
        print "select * from reproducties where fotoid in (" ids ") order by reproid;"
        print "select filmid, jaar, volgnr, maand from film where filmid in (" films ");"
      }
      ids = ""; films = ""; delete seen; n = 0
    }
    { ids = ids (ids == "" ? "" : ",") $1
      if (!($2 in seen)) { seen[$2] = 1; films = films (films == "" ? "" : ",") $2 }
      if (++n == 1000) flush() }
    END { flush() }' "$work/ids"
} >"$work/selects.sql"
echo "select 1 from rdb\$database;" >"$work/start.sql"

for ((round = 1; round <= rounds; round++)); do
  rm -f "$work/album.xml"
  timed export_xml q export-xml --album 1 --to "$work/album.xml"
  line="round $round: export-xml $last s,"
  timed isql isql -i "$work/selects.sql" "$archive"
  line+=" isql-fb $last s,"
  timed isql_start isql -i "$work/start.sql" "$archive"
  line+=" isql-fb start-up $last s,"
  timed quillctl_start q info
  echo "$line quillctl start-up $last s"
done

described=$(grep -c '<foto>' "$work/album.xml")
((described == files)) || { echo "bench_export_xml: the document describes $described photos, not $files" >&2; exit 1; }
xmllint --noout --stream --schema "$(dirname "$(readlink -f "$0")")/album.xsd" "$work/album.xml" 2>&1 | tail -1

declare -A wall_median=() cpu_median=()
for name in export_xml isql isql_start quillctl_start; do
  wall_median[$name]=$(median "${wall[$name]}")
  cpu_median[$name]=$(median "${cpu[$name]}")
done
echo "$files photos with 3 keywords and EXIF each, $(du -h "$work/album.xml" | cut -f1) of XML, medians of $rounds rounds" \
  "on $(nproc) cores (processor time: user + system):"
awk -v x="${wall_median[export_xml]}" -v i="${wall_median[isql]}" -v is="${wall_median[isql_start]}" \
  -v qs="${wall_median[quillctl_start]}" -v xc="${cpu_median[export_xml]}" -v ic="${cpu_median[isql]}" 'BEGIN {
    printf "  quillctl export-xml %8.2f s (start-up %.2f s)   processor %8.2f s\n", x, qs, xc
    printf "  isql-fb selects     %8.2f s (start-up %.2f s)   processor %8.2f s\n", i, is, ic
    printf "export-xml / isql-fb: %.2f (goal at most 2.00); less each one'\''s start-up: %.2f; processor time: %.2f\n",
      x / i, (x - qs) / (i - is), xc / ic }'
