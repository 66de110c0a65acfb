#!/usr/bin/env bash
# Second guard of the floor graph (the build's include roots are the first): every #include
# "<floor>/..." in src/<floor> names its own floor or one it may see. The table is the README's
# graph with what each floor sees through its links; app may include every floor.
set -euo pipefail
root="$1"
cd "$root"
grep -rnE '#include *"[a-z]+/' src | awk '
BEGIN {
  sees["engine"] = ""
  sees["backend"] = "engine"
  sees["platform"] = "engine"
  sees["board"] = "engine"
  sees["core"] = "engine backend platform"
  sees["match"] = "core board engine backend platform"
  sees["ui"] = "core engine backend platform"
  sees["offline"] = "board core engine backend platform"
  sees["items"] = "core match ui board engine backend platform"
  sees["liveops"] = "core engine backend platform"
  sees["shop"] = "core ui items match board engine backend platform"
  sees["social"] = "core ui match board engine backend platform"
  sees["chat"] = "core ui match board engine backend platform"
  bad = 0
}
{
  split($0, path, "/")
  floor = path[2]
  if (!(floor in sees)) next
  match($0, /#include *"[a-z]+\//)
  target = substr($0, RSTART, RLENGTH)
  sub(/#include *"/, "", target)
  sub(/\/$/, "", target)
  if (target == floor || index(" " sees[floor] " ", " " target " ")) next
  print "layering violation (" floor " may not include " target "): " $0
  bad = 1
}
END {
  if (bad) exit 1
  print "layering ok"
}'
