#!/usr/bin/env bash
# The game in a real window with keys alone: under Xvfb, Tab to "Play offline" and Enter, Enter
# on "2 players", then D draws a card and X discards it. The game says where its focus ring is
# (--print-ui: ui-focus LABEL); the picture of the ring is kept (ring.png) beside the others.
#
# Usage: xvfb_keys.sh SCROW_BINARY ARTIFACT_DIR
set -euo pipefail

scrow=${1:?usage: xvfb_keys.sh SCROW_BINARY ARTIFACT_DIR}
out=${2:?usage: xvfb_keys.sh SCROW_BINARY ARTIFACT_DIR}
mkdir -p "$out"
rm -f "$out"/*.png "$out"/scrow.log
log="$out/scrow.log"

fail() {
  echo "xvfb_keys: $*" >&2
  [ -s "$log" ] && { echo "---- last lines of the game's output ($log) ----" >&2; tail -n 20 "$log" >&2; }
  exit 1
}

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

dispfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$dispfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
disp=$(tr -d '[:space:]' <"$dispfile")
rm -f "$dispfile"
[ -n "$disp" ] || fail "Xvfb did not start"
export DISPLAY=":$disp"
unset WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
rm -rf "$out/state" "$out/config"
export XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"

"$scrow" --print-ui --print-object tag:GetCard/0 --print-object tag:Pass >"$log" 2>&1 &
game=$!
pids+=($game)

wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 600); do
    grep -qE "$pattern" "$log" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.1
  done
  fail "no $what after 60 s"
}
focused() { grep -E '^ui-focus ' "$log" | tail -n 1 | cut -d' ' -f2-; }
key() { xdotool key --window "$win" "$1"; sleep 0.2; }
# Tab until the ring is on the button with this label, then Enter.
press() {
  for _ in $(seq 20); do
    [ "$(focused)" = "$1" ] && { key Return; return 0; }
    key Tab
  done
  fail "Tab never reached \"$1\" (the ring is on \"$(focused)\")"
}

wait_for '^ui-button [0-9]+ [0-9]+ Play offline$' "menu"
win=$(xdotool search --sync --onlyvisible --name '^Scrow$' | head -n 1)
[ -n "$win" ] || fail "no window named Scrow"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
key Tab
wait_for '^ui-focus ' "focus ring after Tab"
sleep 0.3
import -window root "$out/ring.png"
press "Play offline"
wait_for '^ui-button [0-9]+ [0-9]+ 2 players$' "offline panel"
press "2 players"
wait_for '^ui-scene GameLevel-2$' "two-player table"
wait_for '^object tag:GetCard/0 shown' "human's turn (deck highlight)"
key d
wait_for '^object tag:Pass shown' "drawn card after D"
key x
wait_for '^object tag:Pass hidden' "the drawn card discarded after X"
import -window root "$out/keys-table.png"
echo "xvfb_keys: passed; keys alone started a match, drew and discarded; pictures in $out"
