#!/usr/bin/env python3
"""Writes KPFDorvaUnitExemptCodes.cpp: the BQ code keys whose items may be given in more than one unit.

The province publishes the list; the keys between the first and the last five are invented here, so that the list
has the province's shape: 727 entries, 30 of them repeated, 101 with the prefix "WB", grouped by trade as below.
Keys that the samples and tests use are left out, so that the list exempts none of them by chance.
"""
import pathlib
import random
import re
import subprocess

FIRST = ["010301004", "010606011", "010801006", "WB010801008", "WB010804012"]
LAST = ["391911001", "391912001", "391914001", "391915001", "391916001"]
# Distinct keys per trade (the first two digits after any "WB").
GROUPS = {"01": 97, "02": 86, "03": 220, "04": 25, "05": 11, "06": 13, "07": 2, "08": 192, "09": 9, "39": 42}
DISTINCT_WB = 90
REPEATED_PLAIN, REPEATED_WB = 19, 11

here = pathlib.Path(__file__).resolve().parent
root = here.parents[2]
used = set()
for folder in ("Tests", "Data", "Workbench", "Benchmarks", "Source"):
    listed = subprocess.run(["git", "grep", "-ohIE", r"\b(WB)?[0-9]{12}\b", "--", folder], cwd=root,
                            capture_output=True, text=True).stdout
    used.update(code[:-3] for code in listed.split())

rng = random.Random(2018)
fixed = FIRST + LAST
keys = list(fixed)
for trade, count in GROUPS.items():
    have = sum(1 for key in keys if key.removeprefix("WB").startswith(trade))
    while have < count:
        key = "%s%02d%02d%03d" % (trade, rng.randint(1, 20), rng.randint(1, 16), rng.randint(1, 30))
        if key not in keys and key not in used and "WB" + key not in keys:
            keys.append(key)
            have += 1
middle = sorted(key for key in keys if key not in fixed)
wb_wanted = DISTINCT_WB - sum(1 for key in fixed if key.startswith("WB"))
for index in sorted(rng.sample(range(len(middle)), wb_wanted)):
    middle[index] = "WB" + middle[index]
plain = [key for key in middle if not key.startswith("WB")]
wb = [key for key in middle if key.startswith("WB")]
entries = FIRST + middle
for key in rng.sample(plain, REPEATED_PLAIN) + rng.sample(wb, REPEATED_WB):
    entries.insert(rng.randint(len(FIRST), len(entries)), key)
entries += LAST

assert len(entries) == 727 and len(set(entries)) == 697
assert sum(1 for key in entries if key.startswith("WB")) == 101
for trade, count in GROUPS.items():
    assert sum(1 for key in set(entries) if key.removeprefix("WB").startswith(trade)) == count
assert all(re.fullmatch(r"(WB)?[0-9]{9}", key) for key in entries)

lines = []
for start in range(0, len(entries), 8):
    lines.append("    " + " ".join('"%s",' % key for key in entries[start:start + 8]))
(here / "KPFDorvaUnitExemptCodes.cpp").write_text(
    "// Written by make-unit-exempt-codes.py; change that script, not this file.\n"
    '#include "Source/Bid/Accordance/KPFDorvaBidAccordanceCheckServicePlugin.h"\n\n'
    "const QStringList& unitCheckExemptCodes()\n{\n"
    "    // Works whose quantity the province lets the bidder give in more than one unit, in the province's order.\n"
    "    // clang-format off\n"
    "    static const QStringList kCodes{\n" + "\n".join(lines) + "\n    };\n"
    "    // clang-format on\n    return kCodes;\n}\n", encoding="utf-8")
