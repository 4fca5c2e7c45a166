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

above_store='#include "(imaging|catalogue|intake|browse|export|app|cli)/'
above_imaging='#include "(catalogue|intake|browse|export|app|cli)/'
above_catalogue='#include "(intake|browse|export|app|cli)/'
check "common/ includes only itself"       '#include "(store|imaging|catalogue|intake|browse|export|app|cli)/' $(core common)
check "store/ stays below imaging/"       "$above_store"     $(core store)
check "imaging/ stays below catalogue/"   "$above_imaging"   $(core imaging)
check "catalogue/ stays below intake/, browse/ and app/" "$above_catalogue" $(core catalogue)
check "browse/ does not use intake/, export/ or app/" '#include "(intake|export|app|cli)/' $(core browse)
check "intake/ stays below export/" '#include "(browse|export|app|cli)/' $(core intake)
check "export/ stays below app/" '#include "(browse|app|cli)/' $(core export)
check "core code has no widgets" '#include <(QtWidgets/)?Q(Widget|Dialog|MainWindow|MessageBox|Application|Menu)>|#include "[a-z]+/ui/' \
  $(core common store imaging catalogue intake browse export app cli)
check "windows never include the Firebird wrapper" '#include "store/fb_database.h"' $(ui)
check "windows run no statements" '\bTFbQuery\b|\bExecSQL\b|\bSingleValue\b' $(ui)
check "one RAW extension list: the graphics format registry" '"(cr2|nef|arw|orf|raf|rw2|dng|pef|srw|crw)"' \
  $(core common store catalogue intake browse export app cli) $(ui)
exit $failed
