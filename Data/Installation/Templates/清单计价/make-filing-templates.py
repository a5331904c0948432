#!/usr/bin/env python3
"""Writes the fee files that a filing export puts in place of a unit project's own (the figures are invented).

A filing file states the fees by the authority's wording of the labour-cost adjustment; every base and ratio stays
that of the ordinary fee file, so that a bid's filing total is its own.
"""
import json
import pathlib

here = pathlib.Path(__file__).resolve().parent
filing = here / "费用文件" / "2013人工费调整-备案"
LABOUR_ADJUSTMENT = 1500
WORDING = "人工费调整合计（按2013年人工费调整文件计取）"

for name in ["综合取费"]:
    fees = json.loads((here / (name + ".FY")).read_text(encoding="utf-8"))
    fees["extends"] = ["../../../Layouts.WLX"]
    for row in fees["tables"][0]["rows"]:
        if row["GrossRateTypeID"] == LABOUR_ADJUSTMENT:
            row["BaseAmountRemark"] = WORDING
    filing.mkdir(parents=True, exist_ok=True)
    rows = ",\n".join("    " + json.dumps(row, ensure_ascii=False) for row in fees["tables"][0]["rows"])
    (filing / (name + ".FY")).write_text(
        '{"format": "WLX",\n "extends": ["../../../Layouts.WLX"],\n "tables": [\n  {"name": "Summary", "rows": [\n'
        + rows + "]}]}\n", encoding="utf-8")
