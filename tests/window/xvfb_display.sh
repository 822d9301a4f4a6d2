# Sourced by the window tests: `fail` (the message, then the game's last lines from $log), a
# list of processes ended on exit (`pids`), and a display of their own under Xvfb (DISPLAY set,
# no Wayland, no sound card). The sourcing script sets `log` and `name` first.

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
