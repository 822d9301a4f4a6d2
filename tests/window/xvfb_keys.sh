#!/usr/bin/env bash
# The game in a real window with keys alone, a whole match: under Xvfb, Tab and Enter set the
# table's speed to Fastest on the Game panel, then "Play offline" and "2 players"; on the
# human's first turn D draws a card and 1 keeps it in place of the first card from the left (a
# kept card brings no power); every round's next turn S opens the
# scrow panel and S again makes the call; the adverts' Close and "Next round" are taken by Tab
# and Enter, up to the last score screen ("Play again"). The game says where its focus ring is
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

start=$SECONDS
wait_for '^ui-button [0-9]+ [0-9]+ Play offline$' "menu"
find_window
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
key Tab
wait_for '^ui-focus ' "focus ring after Tab"
sleep 0.3
import -window root "$out/ring.png"
mark
press "Game"
wait_for '^ui-button [0-9]+ [0-9]+ Fastest$' "Game panel"
press "Fastest"
press "Close"
mark
press "Play offline"
wait_for '^ui-button [0-9]+ [0-9]+ 2 players$' "offline panel"
press "2 players"

for round in 1 2 3 4; do
  wait_for '^ui-scene GameLevel-2$' "two-player table (round $round)"
  wait_for '^object tag:GetCard/0 shown' "human's turn (deck highlight, round $round)"
  if [ "$round" = 1 ]; then
    key d
    wait_for '^object tag:Pass shown' "drawn card after D"
    mark
    key 1
    wait_for '^object tag:Pass hidden' "the drawn card kept after 1"
    import -window root "$out/keys-table.png"
    # The bot's turn, then the human's next.
    wait_for '^object tag:GetCard/0 shown' "the human's second turn"
  fi
  mark
  key s
  sleep 0.5 # the panel opens
  key s
  # The bot's last turn, an advert perhaps, then the scores.
  closed=0
  for _ in $(seq 600); do
    since '^ui-scene ScoreScene$' && break
    if [ $closed = 0 ] && since '^ui-button [0-9]+ [0-9]+ Close$'; then
      press "Close"
      closed=1
    fi
    kill -0 "$game" 2>/dev/null || fail "the game ended in round $round"
    sleep 0.1
  done
  wait_for '^ui-scene ScoreScene$' "score screen after the call (round $round)"
  next="Next round"
  [ "$round" = 4 ] && next="Play again"
  wait_for "^ui-button [0-9]+ [0-9]+ $next\$" "\"$next\" on score screen $round"
  echo "xvfb_keys: round $round scored after $((SECONDS - start)) s"
  [ "$round" = 4 ] && break
  mark
  press "Next round"
done
sleep 1 # the score screen drawn
import -window root "$out/keys-scores.png"
echo "xvfb_keys: passed; keys alone played a whole match in $((SECONDS - start)) s; pictures in $out"
