#!/usr/bin/env bash
# Checks three pictures of the game's window (the same size, nothing around the window) the
# way a player would judge them: the menu, the four-player table at the human's first turn,
# and the table after a tap on the deck. The table must look unlike the menu; the tap must
# change a little of the picture, not most of it; and a face-up card must have appeared,
# lifted near the pile. Used by the Xvfb test and the browser test. Needs ImageMagick.
#
# Usage: check_pictures.sh DIR MENU.png TABLE.png DRAWN.png   (exit 1 with the reason)
set -euo pipefail
out=${1:?usage: check_pictures.sh DIR MENU.png TABLE.png DRAWN.png}
menu=${2:?} table=${3:?} drawn=${4:?}
fail() { echo "check_pictures: $*" >&2; exit 1; }
read -r WIDTH HEIGHT <<<"$(identify -format '%w %h' "$out/$table")"
total=$((WIDTH * HEIGHT))

# Pixels that differ by more than the fuzz between two pictures.
changed() { compare -metric AE -fuzz 12% "$out/$1" "$out/$2" null: 2>&1 | awk '{ print int($1) }' || true; }
# Near-white pixels (all of red, green and blue above 80%): a card's face.
light_mask() {
  convert "$out/$1" -channel RGB -threshold 80% +channel -separate -evaluate-sequence min "$out/$2"
}

menu_table=$(changed "$menu" "$table")
table_drawn=$(changed "$table" "$drawn")
echo "check_pictures: ${WIDTH}x${HEIGHT}; changed pixels: menu->table $menu_table, table->drawn $table_drawn of $total"
[ "$menu_table" -gt $((total * 30 / 100)) ] || fail "the table looks too much like the menu ($menu_table of $total pixels changed)"
[ "$table_drawn" -gt $((total / 400)) ] || fail "nothing showed the drawn card ($table_drawn pixels changed)"
[ "$table_drawn" -lt $((total * 30 / 100)) ] || fail "drawing a card changed most of the picture ($table_drawn pixels)"

# The face-up card: near-white pixels that were not there before, grouped near the pile
# (lifted above the table's middle, clear of the human's hand row and of the bars).
# Opening the mask with a 7-pixel square drops thin text strokes (prompts, labels).
light_mask "$table" table-light.png
light_mask "$drawn" drawn-light.png
# (With -compose minus, the second picture minus the first: light now, not light before.)
convert "$out/table-light.png" "$out/drawn-light.png" -compose minus -composite \
  -morphology Open Square:3 "$out/new-light.png"
new_light=$(convert "$out/new-light.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
box=$(convert "$out/new-light.png" -trim -format '%w %h %X %Y' info:)
read -r bw bh bxo byo <<<"${box//+/}"
cx=$((bxo + bw / 2))
cy=$((byo + bh / 2))
echo "check_pictures: new light pixels $new_light, around ($cx, $cy) in a ${bw}x${bh} box"
[ "$new_light" -gt $((total / 1000)) ] || fail "no face-up card appeared ($new_light new light pixels)"
[ "$cx" -gt $((WIDTH * 30 / 100)) ] && [ "$cx" -lt $((WIDTH * 80 / 100)) ] ||
  fail "the face-up card is not near the pile (x $cx of $WIDTH)"
[ "$cy" -gt $((HEIGHT * 25 / 100)) ] && [ "$cy" -lt $((HEIGHT * 62 / 100)) ] ||
  fail "the face-up card is not lifted near the pile (y $cy of $HEIGHT)"
[ "$bw" -lt $((WIDTH / 4)) ] && [ "$bh" -lt $((HEIGHT / 3)) ] || fail "the new light area is not one card (${bw}x${bh})"

echo "check_pictures: the pictures show the menu, the table and the drawn card face up"
