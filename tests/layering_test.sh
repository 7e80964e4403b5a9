#!/usr/bin/env bash
# Every #include "..." runs downward: platform -> shell -> terms -> engine ->
# reports -> files -> library -> app -> fuzz. A file may include its own folder and the folders
# below it; tests/<folder>/ follows the same rule, with tests/support open to all tests. The
# library's public header (include/kestram8/) includes the standard library alone, and the
# library's own sources (library/) reach it as "kestram8/...".
# Usage: layering_test.sh [source directory]
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

layers=(platform shell terms engine reports files library app fuzz)
rank() {
  local i
  for i in "${!layers[@]}"; do
    if [[ ${layers[$i]} == "$1" ]]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

failures=0
while IFS= read -r -d '' file; do
  set -- ${file//\// }
  if [[ $1 == tests ]]; then
    from=$2
  else
    from=$1
  fi
  from_rank=$(rank "$from")
  [[ $from_rank -lt 0 ]] && continue  # tests/support and tests/tmux see every folder
  while IFS=: read -r line target; do
    if [[ $target == tests/* ]]; then
      sub=${target#tests/}
      sub=${sub%%/*}
      [[ $sub == support || $(rank "$sub") -le $from_rank && $(rank "$sub") -ge 0 ]] && continue
      echo "$file:$line: includes \"$target\" from tests/$from"
      failures=$((failures + 1))
      continue
    fi
    to=${target%%/*}
    # The public header stands apart from the layers, open to the library
    # and its tests.
    [[ $to == kestram8 && $from == library ]] && continue
    to_rank=$(rank "$to")
    if [[ $to_rank -lt 0 || $to_rank -gt $from_rank ]]; then
      echo "$file:$line: includes \"$target\", which is not below $from/"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find platform shell terms engine reports files library app fuzz tests \( -name '*.cpp' -o -name '*.h' \) \
           -print0 2>/dev/null)

# The public header: <name> of the standard library only (no folder, no
# extension), nothing of the program or of nlohmann/json.
while IFS= read -r -d '' file; do
  while IFS=: read -r line target; do
    if [[ ! $target =~ ^\<[a-z_]+\>$ ]]; then
      echo "$file:$line: the public header includes $target, which is not the standard library's"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" |
           sed 's/^\([0-9]*\):[^<"]*\([<"][^>"]*[>"]\).*/\1:\2/')
done < <(find include -name '*.h' -print0 2>/dev/null)

if [[ $failures -gt 0 ]]; then
  echo "$failures include(s) run against the layers"
  exit 1
fi
echo "includes follow the layers"
