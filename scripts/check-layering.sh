#!/usr/bin/env bash
# Second guard of the floor graph (the build's include roots are the first): every #include
# "<floor>/..." in src/<floor> names its own floor or one it may see. The table is the README's
# graph with what each floor sees through its links.
set -euo pipefail
root="$1"
declare -A sees=(
  [engine]=""
  [backend]="engine"
  [platform]="engine"
  [board]="engine"
  [core]="engine backend platform"
  [match]="core board engine backend platform"
  [ui]="core engine backend platform"
  [offline]="board core engine backend platform"
  [items]="core match board engine backend platform"
  [liveops]="core engine backend platform"
  [shop]="core engine backend platform"
  [social]="core ui match board engine backend platform"
  [chat]="core ui match board engine backend platform"
)
status=0
for floor in "${!sees[@]}"; do
  [ -d "$root/src/$floor" ] || continue
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    target=$(sed -E 's/.*#include *"([a-z]+)\/.*/\1/' <<<"${line#*:*:}")
    if [ "$target" != "$floor" ] && ! grep -qw -- "$target" <<<"${sees[$floor]}"; then
      echo "layering violation ($floor may not include $target): $line"
      status=1
    fi
  done < <(grep -rnE '#include *"[a-z]+/' "$root/src/$floor" || true)
done
[ "$status" -eq 0 ] && echo "layering ok"
exit "$status"
