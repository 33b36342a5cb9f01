#!/usr/bin/env bash
# scripts/check-layers on small planted trees: each case writes one source under src/ and says
# whether the check must pass, and for a failure the FILE:LINE it must name.
# Usage: check_layers_test.sh PATH/TO/check-layers
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# case name | file under src/ | its second line | expected: pass, or the FILE:LINE named
run_case() {
  local name="$1" file="$2" line="$3" expected="$4" out status=0
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/src"
  printf '# lowest first\nplatform/base\nplatform/top\nlow\nhigh\n' >"$work/tree/scripts/layers"
  mkdir -p "$(dirname "$work/tree/src/$file")"
  printf '#pragma once\n%s\n' "$line" >"$work/tree/src/$file"
  out="$("$check" "$work/tree" 2>&1)" || status=$?
  if [ "$expected" = pass ]; then
    [ "$status" -eq 0 ] && return
  elif [ "$status" -ne 0 ] && grep -q "^$expected" <<<"$out"; then
    return
  fi
  echo "FAIL $name: exit $status, expected $expected; output:"; echo "$out"
  failures=$((failures + 1))
}

run_case "higher includes lower"           high/a.h          '#include "low/b.h"'             pass
run_case "own folder"                      low/a.cpp         '#include "low/b.h"'             pass
run_case "library and local headers"       low/a.cpp         '#include <vector>'              pass
run_case "game includes the engine"        low/a.cpp         '#include "platform/top/b.h"'    pass
run_case "engine subfolder includes lower" platform/top/a.h  '#include "platform/base/b.h"'   pass
run_case "lower includes higher"           low/a.cpp         '#include "high/b.h"'            src/low/a.cpp:2:
run_case "spaced directive"                low/x/a.h         '  #  include "high/b.h"'        src/low/x/a.h:2:
run_case "engine includes the game"        platform/top/a.h  '#include "low/b.h"'             src/platform/top/a.h:2:
run_case "engine subfolders backwards"     platform/base/a.h '#include "platform/top/b.h"'    src/platform/base/a.h:2:
run_case "folder not in the order"         extra/a.h         '#include "low/b.h"'             src/extra/:
run_case "subfolder not in the order"      platform/new/a.h  '#include "platform/base/b.h"'   src/platform/new/:

[ "$failures" -eq 0 ] && echo "check-layers: every case as expected"
exit "$failures"
