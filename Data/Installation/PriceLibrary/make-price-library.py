#!/usr/bin/env python3
"""Writes PriceLibrary.WLX: the province's published material prices (信息价) and a market survey (市场价), by period.

Each line gives a price with tax and the ratio that takes the tax out; the price without tax is worked from them to
the cent, as the publications print it. Every figure is invented.

    python3 make-price-library.py
"""
import json
import pathlib

PERIODS = [
    (1, "2026年10月 信息价"),
    (2, "2026年11月 信息价"),
    (3, "2026年11月 市场价"),
]

# Name, specification, unit, kind (1 labour, 2 material, 3 machine), ratio, and the price with tax in each period.
MATERIALS = [
    ("水泥", "32.5级", "kg", 2, 0.885, (0.48, 0.50, 0.52)),
    ("水泥", "42.5级", "kg", 2, 0.885, (0.55, 0.56, 0.58)),
    ("中(粗)砂", "", "m3", 2, 0.97, (145.00, 150.00, 155.00)),
    ("碎石", "40", "m3", 2, 0.97, (120.00, 124.00, 126.00)),
    ("标准砖", "240×115×53", "百块", 2, 0.97, (43.00, 44.00, 45.50)),
    ("加气混凝土砌块", "", "m3", 2, 0.885, (270.00, 275.00, 268.00)),
    ("热轧光圆钢筋", "HPB300 φ10以内", "t", 2, 0.885, (3700.00, 3760.00, 3810.00)),
    ("热轧带肋钢筋", "HRB400 φ12~25", "t", 2, 0.885, (3850.00, 3900.00, 3960.00)),
    ("钢筋", "φ10以上", "t", 2, 0.885, (3600.00, 3650.00, 3700.00)),
    ("镀锌铁丝", "22#", "kg", 2, 0.885, (5.40, 5.50, 5.60)),
    ("SBS改性沥青防水卷材", "4mm", "m2", 2, 0.885, (32.00, 33.00, 31.50)),
    ("地砖", "600×600", "m2", 2, 0.885, (70.00, 72.00, 69.00)),
    ("水", "", "m3", 2, 0.97, (8.20, 8.20, 8.50)),
    ("综合工日", "", "工日", 1, 1, (150.00, 152.00, 160.00)),
]


def main():
    records = []
    for number, (name, spec, unit, kind, ratio, prices) in enumerate(MATERIALS, start=1):
        for (period, _), price in zip(PERIODS, prices):
            records.append({
                "PeriodID": period,
                "Code": f"XX{number:04d}",
                "Description": name,
                "Spec": spec,
                "Unit": unit,
                "CostTypeID": kind,
                "MarketRate": price,
                "MarketPreTaxRate": round(price * ratio + 1e-9, 2),
                "TaxRatio": ratio,
            })
    model = {
        "format": "WLX",
        "about": "Published prices by period: a price with tax, the price without tax and the ratio between them.",
        "tables": [
            {"name": "PricePeriod", "fields": ["PeriodID: int", "Name: text"],
             "rows": [{"PeriodID": period, "Name": name} for period, name in PERIODS]},
            {"name": "PriceRecord",
             "fields": ["PeriodID: int", "Code: text", "Description: text", "Spec: text", "Unit: text",
                        "CostTypeID: int", "MarketRate: float", "MarketPreTaxRate: float", "TaxRatio: float"],
             "rows": records},
        ],
    }
    target = pathlib.Path(__file__).with_name("PriceLibrary.WLX")
    target.write_text(layout(model), encoding="utf-8")


def layout(model):
    """One table a block and one row a line, so that a change of price reads as a change of one line."""
    def line(value):
        return json.dumps(value, ensure_ascii=False)

    tables = []
    for table in model["tables"]:
        rows = ",\n".join("    " + line(row) for row in table["rows"])
        tables.append(f'  {{"name": {line(table["name"])}, "fields": {line(table["fields"])}, "rows": [\n{rows}]}}')
    return (f'{{"format": {line(model["format"])}, "about": {line(model["about"])},\n "tables": [\n'
            + ",\n".join(tables) + "]}\n")


if __name__ == "__main__":
    main()
