#!/usr/bin/env bash
# Pictures of quill4 on the demo archive, on a virtual screen: the strip, the side bar with one of its
# trees open, and the previous session's photo viewer and photo browser on the demo batch.
#   scripts/screenshot.sh OUT.png [GROUP]    GROUP: albums (default), series or batches
# Uses build/bin (QUILLORA_BUILD_DIR overrides) and a fresh program folder in /tmp.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QUILLORA_BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:?usage: $0 OUT.png [albums|series|batches]}")
case "${2:-albums}" in
  albums) PAGE=1 ;; series) PAGE=2 ;; batches) PAGE=3 ;;
  *) echo "group: albums, series or batches" >&2; exit 2 ;;
esac
HOME_DIR=$(mktemp -d /tmp/quill4-shot.XXXXXX)
trap 'rm -rf "$HOME_DIR"' EXIT
cp "$BUILD"/bin/{new.adb,graphicformats.xml,NoRawThumbnail.jpg,NoMovieThumbnail.jpg} "$HOME_DIR"
export QUILLORA_HOME=$HOME_DIR
"$BUILD/bin/quillctl" demo >/dev/null
# An album with four of the demo photos, so that the Albums tree has something to show.
isql-fb -q -user SYSDBA "$HOME_DIR/demo.adb" <<'SQL'
insert into favcat (favcatid, favcategorienaam, inherit_defaults, isextalbumroot) values (900, 'Trips', 'F', 'F');
insert into favorieten (favorietid, favcatid, favomschrijving, favlayoutsource) values (901, 900, 'Best of', 1);
insert into al_assoc (parentid, childid, volgnr) select 901, fotoid, 0 from foto where fotonr <= '004';
commit;
SQL
# The previous session: a viewer on the demo batch, the chosen side-bar group, no startup dialog.
ASF=$HOME_DIR/quill4.asf
sed -i -e 's/^TArchiveState.ShowPreviousWindows=.*/TArchiveState.ShowPreviousWindows=1/' \
       -e "s/^TSideBarState.pageIndex=.*/TSideBarState.pageIndex=$PAGE/" \
       -e 's/^TArchiveState.quickstart=.*/TArchiveState.quickstart=0/' \
       -e 's/^TArchiveState.maxPreviousWindows=.*/TArchiveState.maxPreviousWindows=5/' \
       -e '/^TFormList\./d' "$ASF"
BATCH=$(isql-fb -q -user SYSDBA "$HOME_DIR/demo.adb" <<<'select min(filmid) from film;' | awk 'NF==1 && $1 ~ /^[0-9]+$/ {print $1}')
cat >> "$ASF" <<ASF
TFormList.aantal=2
TFormList.form0=classname=TfrmFotoViewer|top=140|left=220|width=1200|height=800|docked=False|selitem=Year/Batch|selid=$BATCH
TFormList.form1=classname=TfrmBrowseFotos|top=620|left=700|width=880|height=360|docked=False|selitem=Year/batch|selid=$BATCH
ASF
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  '$BUILD/bin/quill4' & pid=\$!
  sleep 12
  import -window root '$OUT'
  kill \$pid; wait \$pid || true"
echo "$OUT"
