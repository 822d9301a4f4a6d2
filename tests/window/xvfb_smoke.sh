#!/usr/bin/env bash
# The game in a real window, driven like a person would: under Xvfb, start scrow, click the
# menu's "Play offline" and then "4 players" at their real window positions (the game prints
# them with --print-ui), wait for the deal, click the deck, and take screenshots. Checks that
# the pictures change where they should: menu -> table -> the drawn card lifted and face up.
# The screenshots stay in ARTIFACT_DIR.
#
# Usage: xvfb_smoke.sh SCROW_BINARY ARTIFACT_DIR
set -euo pipefail

name=xvfb_smoke
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

start_game --print-ui --print-object tag:GetCard --print-object tag:GetCard/0 --print-object tag:Pass

wait_for '^ui-button [0-9]+ [0-9]+ Play offline$' "menu"
find_window
eval "$(xdotool getwindowgeometry --shell "$win")" # X Y WIDTH HEIGHT
crop="${WIDTH}x${HEIGHT}+${X}+${Y}"

# The last position the game printed for a button label or an object path.
button_at() { grep -E "^ui-button [0-9]+ [0-9]+ $1\$" "$log" | tail -n 1 | awk '{ print $2, $3 }'; }
object_at() { grep -E "^object $1 shown " "$log" | tail -n 1 | awk '{ print $4, $5 }'; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
shot() { import -window root "$out/$1"; }

sleep 0.5 # a few frames after the buttons are known, so the picture is up
shot menu.png

read -r bx by <<<"$(button_at 'Play offline')"
click "$bx" "$by"
wait_for '^ui-button [0-9]+ [0-9]+ 4 players$' "four-player button"
read -r bx by <<<"$(button_at '4 players')"
click "$bx" "$by"
wait_for '^ui-scene GameLevel$' "table scene"

# The deck lights up when the deal is over and the human's turn opens.
wait_for '^object tag:GetCard/0 shown' "human's turn (deck highlight)"
sleep 0.5
shot table.png

read -r dx dy <<<"$(object_at tag:GetCard)"
[ -n "${dx:-}" ] || fail "the game did not say where the deck is"
click "$dx" "$dy"
# The pass control shows while the human holds the drawn card.
wait_for '^object tag:Pass shown' "drawn card (pass control)"
sleep 1.5 # the card's turn and lift
shot drawn.png

# ---- the pictures --------------------------------------------------------------------------
window_of() { convert "$out/$1" -crop "$crop" +repage "$out/$2"; }
window_of menu.png menu-window.png
window_of table.png table-window.png
window_of drawn.png drawn-window.png
echo "xvfb_smoke: window ${WIDTH}x${HEIGHT} at ${X},${Y}"
bash "$(dirname "${BASH_SOURCE[0]}")/check_pictures.sh" "$out" menu-window.png table-window.png drawn-window.png ||
  fail "the pictures are not what a player should see (above)"

kill -0 "$game" 2>/dev/null || fail "the game ended during the test"

# A closed terminal (SIGHUP) ends the game as SIGTERM does: the match under way is kept.
kill -HUP "$game"
wait_for_exit() {
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || return 0; sleep 0.1; done
  fail "the game did not end within 10 s of SIGHUP"
}
wait_for_exit
grep -q "^This match's replay: $out/state/scrow/replay-" "$log" || fail "SIGHUP left no record of the match"
ls "$out"/state/scrow/replay-*.txt >/dev/null 2>&1 || fail "the record named is not in the state folder"
echo "xvfb_smoke: passed; screenshots in $out"
