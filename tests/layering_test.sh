#!/bin/bash
# The layering: a folder includes only folders below it, core code has no widgets, and windows never
# reach the database themselves. Each rule is a row: folders, then what their files must not contain.
# Run from ctest with the source folder as the argument.
set -u
root=${1:?source folder}
cd "$root" || exit 2

failed=0
# check NAME FILES... -- PATTERN: no line of FILES matches PATTERN (an extended regular expression).
check() {
  local name=$1 pattern=$2
  shift 2
  local hits
  hits=$(grep -nE "$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "FAIL: $name"
    echo "$hits" | sed 's/^/  /'
    failed=1
  fi
}

core() { find "$@" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) ! -name main.cpp; }  # a program's main.cpp is no library
ui() { find . -path './build*' -prune -o -path '*/ui/*' \( -name '*.cpp' -o -name '*.h' \) -print; }

above_store='#include "(imaging|catalogue|intake|browse|export|backup|app|cli)/'
above_imaging='#include "(catalogue|intake|browse|export|backup|app|cli)/'
above_catalogue='#include "(intake|browse|export|backup|app|cli)/'
check "common/ includes only itself"       '#include "(store|imaging|catalogue|intake|browse|export|backup|app|cli)/' $(core common)
check "store/ stays below imaging/"       "$above_store"     $(core store)
check "imaging/ stays below catalogue/"   "$above_imaging"   $(core imaging)
check "catalogue/ stays below intake/, browse/ and app/" "$above_catalogue" $(core catalogue)
check "browse/ does not use intake/, export/ or app/" '#include "(intake|export|backup|app|cli)/' $(core browse)
check "intake/ stays below export/" '#include "(browse|export|backup|app|cli)/' $(core intake)
check "export/ stays below app/" '#include "(browse|backup|app|cli)/' $(core export)
check "backup/ sits beside export/, below app/" '#include "(browse|export|app|cli)/' $(core backup)
# The slide shows sit beside export/ and browse/, and the presenter carries no archive: common/ only.
check "presentation/ uses common/ only" '#include "(store|imaging|catalogue|intake|browse|export|backup|app|cli|presenter)/' \
  $(core presentation presentation/ui)
check "presenter/ uses common/ and presentation/ only" '#include "(store|imaging|catalogue|intake|browse|export|backup|app|cli)/' \
  $(core presenter presenter/ui)
check "browse/, export/ and backup/ reach the slide shows through app/ only" '#include "presentation/' \
  $(core browse browse/ui export export/ui backup)
check "core code has no widgets" '#include <(QtWidgets/)?Q(Widget|Dialog|MainWindow|MessageBox|Application|Menu)>|#include "[a-z]+/ui/' \
  $(core common store imaging catalogue intake browse export backup presentation presenter app cli)
check "windows never include the Firebird wrapper" '#include "store/fb_database.h"' $(ui)
check "windows run no statements" '\bTFbQuery\b|\bExecSQL\b|\bSingleValue\b' $(ui)
check "one RAW extension list: the graphics format registry" '"(cr2|nef|arw|orf|raf|rw2|dng|pef|srw|crw)"' \
  $(core common store catalogue intake browse export backup app cli) $(ui)
exit $failed
