#!/usr/bin/env python3
"""Writes the fee files and unit-price templates that a filing export puts in place of a unit project's own (the
figures are invented).

A filing file states the fees by the authority's wording of the labour-cost adjustment; every base and ratio stays
that of the ordinary fee file, so that a bid's filing total is its own. The filing unit-price template also lists the
risk share, which the authority reads even where a bidder charges none, and for the units of Tongling and Wuhu the
site-safety share too.
"""
import itertools
import json
import pathlib

here = pathlib.Path(__file__).resolve().parent
filing = here / "费用文件" / "2013人工费调整-备案"
LABOUR_ADJUSTMENT = 1500
WORDING = "人工费调整合计（按2013年人工费调整文件计取）"

TAX, TOTAL = 900, 1


def law_fees(code):
    """The authority reads the law fees under their parent before the tax, even where a bid charges none of them. They
    take the letter after the fee file's own lines."""
    return [
        {"Code": code, "Description": "规费", "GrossRateTypeID": 800, "BaseAmount": code + "1",
         "BaseAmountRemark": "工程排污费"},
        {"Code": code + "1", "Description": "工程排污费", "GrossRateTypeID": 802,
         "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费",
         "CostRatio": 0}]


for name in ["综合取费"]:
    fees = json.loads((here / (name + ".FY")).read_text(encoding="utf-8"))
    fees["extends"] = ["../../../Layouts.WLX"]
    rows = fees["tables"][0]["rows"]
    law = chr(max(ord(row["Code"][0]) for row in rows) + 1)
    for row in rows:
        if row.get("GrossRateTypeID") == LABOUR_ADJUSTMENT:
            row["BaseAmountRemark"] = WORDING
        elif row.get("GrossRateTypeID") in (TAX, TOTAL):
            row["BaseAmount"] = row["BaseAmount"].replace("D", "D+" + law, 1)
            row["BaseAmountRemark"] = row["BaseAmountRemark"].replace("人工费调整", "人工费调整+规费", 1)
    tax = next(i for i, row in enumerate(rows) if row.get("GrossRateTypeID") == TAX)
    rows[tax:tax] = law_fees(law)
    filing.mkdir(parents=True, exist_ok=True)
    rows = ",\n".join("    " + json.dumps(row, ensure_ascii=False) for row in rows)
    (filing / (name + ".FY")).write_text(
        '{"format": "WLX",\n "extends": ["../../../Layouts.WLX"],\n "tables": [\n  {"name": "Summary", "rows": [\n'
        + rows + "]}]}\n", encoding="utf-8")

RISK = {"Code": "F", "Description": "风险费", "GrossRateTypeID": 1000, "BaseAmount": "DERGF+DEJXF",
        "BaseAmountRemark": "定额人工费+定额机械费", "CostRatio": 0}
# The authorities of Tongling and Wuhu, whose units are of their own template types, also read the site-safety share.
SAFETY = {"Code": "G", "Description": "安全文明施工费", "GrossRateTypeID": 1604, "BaseAmount": "DERGF+DEJXF",
          "BaseAmountRemark": "定额人工费+定额机械费", "CostRatio": 0}
REGIONS = {"通用地区": [RISK], "铜陵、芜湖地区": [RISK, SAFETY]}
for (region, lines), name in itertools.product(REGIONS.items(), ["综合单价"]):
    unit_prices = here / "单价构成" / "备案" / region / here.name
    template = json.loads((here / (name + ".DJ")).read_text(encoding="utf-8"))
    table = template["tables"][0]
    table["rows"].extend(lines)
    unit_prices.mkdir(parents=True, exist_ok=True)
    fields = ",\n".join("    " + json.dumps(field, ensure_ascii=False) for field in table["fields"])
    rows = ",\n".join("    " + json.dumps(row, ensure_ascii=False) for row in table["rows"])
    (unit_prices / (name + ".DJ")).write_text(
        '{"format": "WLX",\n "tables": [\n  {"name": "TempletDetail", "fields": [\n' + fields + '], "rows": [\n'
        + rows + "]}]}\n", encoding="utf-8")
