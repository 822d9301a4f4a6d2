# Sourced by the window tests, after they set `name` (the test's name), with their own
# arguments still in $1 and $2:
#
#   name=xvfb_thing
#   source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"   # Usage: xvfb_thing.sh SCROW_BINARY ARTIFACT_DIR
#
# Gives: `scrow` (the binary), `out` (the artifact folder, made, its old pictures and log gone),
# `log` (the game's output), a display of their own under Xvfb (DISPLAY set, no Wayland, no
# sound card), the game's state and settings in $out (fresh each run), and
#   fail MESSAGE          the message, then the game's last lines; exits 1
#   pids+=(PID)           a process ended on exit
#   start_game ARGS...    the game in the background, its output in $log, its process `game`
#   wait_for PATTERN WHAT until a line of $log matches (60 s at most; fails if the game ends);
#                         after `mark`, only the lines printed since count
#   mark                  the lines printed so far are forgotten by wait_for and since
#   since PATTERN         whether a line printed since `mark` matches
#   find_window           `win`: the game's window, once it shows

if [ -z "${1:-}" ] || [ -z "${2:-}" ]; then
  echo "usage: $name.sh SCROW_BINARY ARTIFACT_DIR" >&2
  exit 2
fi
scrow=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png "$out"/scrow.log
log="$out/scrow.log"

fail() {
  echo "$name: $*" >&2
  if [ -s "$log" ]; then
    echo "---- last lines of the game's output ($log) ----" >&2
    tail -n 20 "$log" >&2
  fi
  exit 1
}

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and tells us through a pipe.
dispfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$dispfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
disp=$(tr -d '[:space:]' <"$dispfile")
rm -f "$dispfile"
[ -n "$disp" ] || fail "Xvfb did not start"
export DISPLAY=":$disp"
unset WAYLAND_DISPLAY
# No sound card is needed (and none is wanted) for these tests.
export SDL_AUDIODRIVER=dummy
# The match's record and the settings go beside the screenshots, not into the player's own
# folders, and every run starts from the defaults.
rm -rf "$out/state" "$out/config"
export XDG_STATE_HOME="$out/state" XDG_CONFIG_HOME="$out/config"

start_game() {
  "$scrow" "$@" >"$log" 2>&1 &
  game=$!
  pids+=($game)
}

marked=0
mark() { marked=$(wc -l <"$log"); }
since() { tail -n +$((marked + 1)) "$log" | grep -qE "$1"; }
# Bounded, so a stuck game fails the test instead of hanging it.
wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 600); do
    since "$pattern" && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.1
  done
  fail "no $what after 60 s"
}

find_window() {
  win=$(xdotool search --sync --onlyvisible --name '^Scrow$' | head -n 1)
  [ -n "$win" ] || fail "no window named Scrow"
}
