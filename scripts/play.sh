#!/usr/bin/env bash
# Starts the client: in a window when a display is present, headless otherwise. When the
# settings point at this machine, the stand-in game server is started first on 127.0.0.1 and
# stopped when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args+=(--headless)
  if [[ " ${args[*]} " != *" --frames "* ]]; then
    args+=(--frames 600)
  fi
fi

# Where the client will look for the server: the settings file, then --set overrides.
host=127.0.0.1
port=7350
settings=""
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --settings) settings="${args[$((i + 1))]:-}" ;;
  esac
done
if [ -n "$settings" ] && [ -f "$settings" ]; then
  read -r host port < <(python3 -c 'import json,sys
s=json.load(open(sys.argv[1]))
print(s.get("host","127.0.0.1"), s.get("port",7350))' "$settings")
fi
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "--set" ]; then
    case "${args[$((i + 1))]:-}" in
      host=*) host="${args[$((i + 1))]#host=}" ;;
      port=*) port="${args[$((i + 1))]#port=}" ;;
    esac
  fi
done

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_server EXIT

if [ "$host" = "127.0.0.1" ] || [ "$host" = "localhost" ]; then
  if port_open "$port"; then
    echo "play: a server already answers on 127.0.0.1:$port; using it"
  else
    build/release/forest-devserver --port "$port" &
    server_pid=$!
    for _ in $(seq 1 100); do
      port_open "$port" && break
      if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "play: the stand-in server did not start" >&2
        exit 1
      fi
      sleep 0.1
    done
    port_open "$port" || { echo "play: the stand-in server is not listening on $port" >&2; exit 1; }
  fi
fi

# A local stand-in server holds the moderation account the reports go to.
if { [ "$host" = "127.0.0.1" ] || [ "$host" = "localhost" ]; } &&
  [[ " ${args[*]} " != *" moderationUserId="* ]]; then
  moderation=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["userId"])' \
    assets/devserver/moderation.json)
  args+=(--set "moderationUserId=$moderation")
fi

if [[ " ${args[*]} " != *" --data-dir "* ]]; then
  args=(--data-dir "${FOREST_DATA_DIR:-$HOME/.local/share/forest}" "${args[@]}")
fi
set +e
build/release/forest "${args[@]}"
status=$?
set -e
exit "$status"
