#!/usr/bin/env python3
"""Cuts the page's fonts to the characters the game can draw: python3 web/subset_fonts.py SRC_DIR FONT_DIR OUT_DIR

The characters: printable ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (what a player
types as a name),
and every other character in the game's source strings (the power signs, the dots and dashes
of the hints). Each font is cut with fonttools' subsetter (Debian's fonttools); when the cut
font lacks one of the characters that the whole font has, or the subsetter is missing, the
whole font is used instead, said in one line. Writes OUT_DIR/NAME.ttf for each font."""
import pathlib
import re
import shutil
import subprocess
import sys
import unicodedata

src, font_dir, out = (pathlib.Path(a) for a in sys.argv[1:4])
out.mkdir(parents=True, exist_ok=True)
wanted = {chr(c) for r in ((0x20, 0x7F), (0xA0, 0x180), (0x370, 0x400), (0x400, 0x500)) for c in range(*r)}
for folder in ("Assets", "platform"):
    for f in (src / folder).rglob("*"):
        if f.suffix in (".cpp", ".h"):
            text = f.read_text(encoding="utf-8", errors="ignore")
            wanted |= {c for c in text if ord(c) > 0x7F}
            # (and those written as escapes, as the power signs are: "\u25c9")
            wanted |= {chr(int(h, 16)) for h in re.findall(r"\\u([0-9a-fA-F]{4})", text)}
# Printable, and the spaces beside the plain one (the no-break space that holds a name to its
# number is not "printable" to Python, yet drawn).
wanted = sorted(c for c in wanted if c.isprintable() or unicodedata.category(c) == "Zs")
unicodes = ",".join(f"U+{ord(c):04X}" for c in wanted)

try:
    from fontTools.ttLib import TTFont
except ImportError:
    TTFont = None

for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
    whole, cut = font_dir / name, out / name
    why = None
    if TTFont is None or shutil.which("pyftsubset") is None:
        why = "fonttools is not installed (scripts/web installs it)"
    else:
        done = subprocess.run(["pyftsubset", str(whole), f"--unicodes={unicodes}", f"--output-file={cut}",
                               "--layout-features=*", "--no-hinting"], capture_output=True, text=True)
        if done.returncode != 0:
            why = f"pyftsubset failed ({done.stderr.strip().splitlines()[-1] if done.stderr.strip() else done.returncode})"
        else:
            has = set(TTFont(str(whole)).getBestCmap())
            got = set(TTFont(str(cut)).getBestCmap())
            lost = [c for c in wanted if ord(c) in has and ord(c) not in got]
            if lost:
                why = f"the cut font lacks {''.join(lost[:8])!r}"
    if why:
        shutil.copyfile(whole, cut)
        print(f"subset_fonts: {name}: the whole font, since {why}")
    else:
        print(f"subset_fonts: {name}: {whole.stat().st_size // 1024} KiB -> {cut.stat().st_size // 1024} KiB ({len(wanted)} characters)")
