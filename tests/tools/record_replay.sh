#!/usr/bin/env bash
# Usage: record_replay.sh [EMULATOR...] SCROW   (a cross build runs the game under its emulator)
# --record: an auto-played match recorded as it goes plays back to the same log; the record
# cut in its second round (the last line half written) plays as far as it goes and says
# where it stops; the monkey's record of its last match plays back too.
set -u
bin=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Seed 7: the human's hand grows past four cards (the tools play on the fixed markers, the
# window keeps the row tidy; the record says which, and the replay plays it so).
for seed in 7 3; do
  "${bin[@]}" --headless --autoplay --players 4 --seed $seed > "$dir/auto.txt" || fail "autoplay"
  "${bin[@]}" --headless --autoplay --players 4 --seed $seed --record "$dir/rec.txt" > "$dir/auto-rec.txt" || fail "autoplay --record"
  cmp -s "$dir/auto.txt" "$dir/auto-rec.txt" || fail "--record changed what the match printed (seed $seed)"
  [ "$(tail -n 1 "$dir/rec.txt")" = end ] || fail "the finished record does not end with 'end'"
  "${bin[@]}" --headless --replay "$dir/rec.txt" > "$dir/replay.txt" || fail "the record does not replay"
  diff <(grep '^[IE] ' "$dir/auto.txt") <(grep '^[IE] ' "$dir/replay.txt") > /dev/null ||
      fail "the replay's log differs from the match's (seed $seed)"
  [ "$(grep '^Total: ' "$dir/auto.txt")" = "$(grep '^Total: ' "$dir/replay.txt")" ] ||
      fail "the replay's totals differ from the match's (seed $seed)"
done

n=$(grep -n ' round 2$' "$dir/rec.txt" | cut -d: -f1)
[ -n "$n" ] || fail "no 'round 2' line in the record"
head -n $((n + 40)) "$dir/rec.txt" > "$dir/cut.txt"
next=$(sed -n "$((n + 41))p" "$dir/rec.txt")
printf '%s' "${next:0:3}" >> "$dir/cut.txt"
frame=$(sed -n "$((n + 40))p" "$dir/rec.txt" | cut -d' ' -f1)
"${bin[@]}" --headless --replay "$dir/cut.txt" > "$dir/cut-out.txt" 2> "$dir/cut-err.txt" || fail "the cut record does not replay"
[ "$(tail -n 1 "$dir/cut-out.txt")" = "the record stops at frame $frame, round 2" ] ||
    fail "the cut record ends with '$(tail -n 1 "$dir/cut-out.txt")'"
grep -q "cut.txt: its last line was cut short (the game stopped while writing it) and is left out" "$dir/cut-err.txt" ||
    fail "the half line is not reported: $(cat "$dir/cut-err.txt")"
lines=$(grep -c '^[IE] ' "$dir/cut-out.txt")
diff <(grep '^[IE] ' "$dir/auto.txt" | head -n "$lines") <(grep '^[IE] ' "$dir/cut-out.txt") > /dev/null ||
    fail "the cut record's log is not the start of the match's"

"${bin[@]}" --headless --monkey --rounds 2 --players 4 --seed 9 --record "$dir/monkey.txt" > /dev/null || fail "monkey --record"
"${bin[@]}" --headless --replay "$dir/monkey.txt" | tail -n 1 | grep -q '^the record stops at frame [0-9]*, round 2$' ||
    fail "the monkey's record does not replay to its second round"
echo "record and replay: ok"
