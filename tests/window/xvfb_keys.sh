#!/usr/bin/env bash
# The game in a real window with keys alone: under Xvfb, Tab to "Play offline" and Enter, Enter
# on "2 players", then D draws a card and X discards it. The game says where its focus ring is
# (--print-ui: ui-focus LABEL); the picture of the ring is kept (ring.png) beside the others.
#
# Usage: xvfb_keys.sh SCROW_BINARY ARTIFACT_DIR
set -euo pipefail

name=xvfb_keys
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

start_game --print-ui --print-object tag:GetCard/0 --print-object tag:Pass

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
find_window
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
