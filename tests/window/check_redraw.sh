#!/usr/bin/env bash
# The window's pictures are exact on every frame: a whole match auto-played headless at a
# table speed of "fastest" is played back in the real window under Xvfb with --check-redraw,
# which draws every frame whole as well and compares it with the frame drawn from what changed
# (0 pixels more than 2 steps apart). Twice, at two shapes of a small window: an upright phone
# with the two-player table, an upright tablet with the four-player one (the status line there
# starts at the left of a wide rectangle: its first words were left stale); then a record of a
# window match continued and turned.
#
# Usage: check_redraw.sh SCROW_BINARY ARTIFACT_DIR
set -euo pipefail

scrow=${1:?usage: check_redraw.sh SCROW_BINARY ARTIFACT_DIR}
out=${2:?usage: check_redraw.sh SCROW_BINARY ARTIFACT_DIR}
mkdir -p "$out"
log="$out/check.log"
rm -f "$log"

name=check_redraw
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
# The window's own matches are recorded beside the logs, not in the player's folder.
export XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"
export TMPDIR="$out" # where the first faulty frame's two pictures go

check() {
  local players=$1 size=$2 seed=$3
  local record="$out/match-p$players-$size.txt"
  "$scrow" --headless --autoplay --players "$players" --seed "$seed" --size "$size" --table-speed fastest \
    --record "$record" >"$out/autoplay-p$players-$size.log" 2>&1 || { log="$out/autoplay-p$players-$size.log"; fail "the auto-played match failed"; }
  log="$out/check-p$players-$size.log"
  timeout 240 "$scrow" --replay "$record" --speed 8 --size "$size" --check-redraw >"$log" 2>&1 ||
    fail "$players players at $size: $(grep -a '^check-redraw' "$log" | tr '\n' ' ')"
  grep -aq "^check-redraw: [0-9]* frames .*: 0 with pixels" "$log" || fail "$players players at $size: no check's figures"
  echo "$name: $players players at $size: $(grep -a '^check-redraw' "$log")"
}

check 2 360x640 5
check 4 600x800 3
# And a window's match continued after a kill and turned upright before and after (the
# deck's count read stale there), played back as it was.
record="$(dirname "${BASH_SOURCE[0]}")/../replays/continued-and-turned.txt"
log="$out/check-continued-and-turned.log"
timeout 120 "$scrow" --replay "$record" --speed 8 --check-redraw >"$log" 2>&1 ||
  fail "continued-and-turned: $(grep -a '^check-redraw' "$log" | tr '\n' ' ')"
echo "$name: continued-and-turned: $(grep -a '^check-redraw' "$log")"
echo "$name: passed"
