#!/usr/bin/env python3
"""Writes buildingInfo.WLX: the information items of a building, the classification tree of buildings and the
profile items that each classification asks for. Every name and default is invented. Run it from anywhere:

    Data/Installation/Regions/Dorva/WLXFiles/Building/make-building-info.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 6, "scripts"))
from wlxfile import write_model  # noqa: E402

INFO = [("建设单位", ""), ("建设地点", "Dorva省"), ("工程类别一级分类", ""), ("工程类别二级分类", ""),
        ("工程类别三级分类", ""), ("工程类别四级分类", ""), ("开工日期", ""), ("竣工日期", "")]

# Level one, then each class with its children; a class without children offers "无" below it.
CATALOG = {
    "房屋建筑工程": {
        "居住建筑": {"住宅": ["多层住宅", "高层住宅"], "宿舍": ["学生宿舍", "职工宿舍"]},
        "公共建筑": {"办公建筑": ["行政办公楼", "商务写字楼"], "教育建筑": ["教学楼", "图书馆"]},
    },
    "市政工程": {
        "道路工程": {"城市道路": ["主干路", "次干路"]},
        "桥梁工程": {"城市桥梁": []},
    },
}

AREAS = [("建筑面积", 3, "m2"), ("地上建筑面积", 3, "m2"), ("地下建筑面积", 3, "m2")]

# (description, type, unit, required, required filter, drop-down list, children)
BUILDING = [
    ("单项工程名称", 1, "", True, "", "", []),
    ("工程分类", 7, "", False, "", "", []),
    ("面积", 1, "", False, "", "", [(d, t, u, True, "", "", []) for d, t, u in AREAS]),
    ("层数", 1, "", False, "", "", [("地上层数", 2, "层", True, "", "", []), ("地下层数", 2, "层", False, "", "", [])]),
    ("结构类型", 4, "", True, "", "框架|剪力墙|框架-剪力墙|砖混", []),
    ("基础类型", 6, "", False, "", "独立基础|条形基础|筏板基础|桩基础", []),
    ("有无人防", 4, "", False, "", "有|无", []),
    ("人防面积", 3, "m2", True, "有无人防=有", "", []),
    ("工程造价(万元)", 3, "万元", True, "", "", []),
    ("住宅户数", 2, "户", True, "", "", []),
    ("竣工日期", 5, "", False, "", "", []),
]

MUNICIPAL = [
    ("单项工程名称", 1, "", True, "", "", []),
    ("工程分类", 7, "", False, "", "", []),
    ("道路长度", 3, "m", True, "", "", []),
    ("道路等级", 4, "", True, "", "快速路|主干路|次干路|支路", []),
    ("工程造价(万元)", 3, "万元", True, "", "", []),
]

# The profile of a classification path (without its deepest level); the first level alone is the fallback.
PROFILES = [("房屋建筑工程|居住建筑|住宅", BUILDING), ("房屋建筑工程", BUILDING[:5] + BUILDING[8:9]),
            ("市政工程", MUNICIPAL)]


def catalog_rows():
    rows = []

    def add(name, parent, kind, children):
        row = {"BuildingProjectCatalogID": len(rows) + 1, "Description": name, "CatalogType": kind}
        if parent:
            row["PID"] = parent
        rows.append(row)
        items = children.items() if isinstance(children, dict) else ((c, []) for c in children)
        for child, grandchildren in items:
            add(child, row["BuildingProjectCatalogID"], 2, grandchildren)

    for name, children in CATALOG.items():
        add(name, None, 1, children)
    return rows


def profile_rows():
    rows = []

    def add(item, parent, path):
        description, kind, unit, required, condition, options, children = item
        row = {"BuildingProfileID": len(rows) + 1, "Description": description, "Type": kind, "Filter": path,
               "Required": required, "IsTitle": bool(children)}
        for field, value in (("Unit", unit), ("RequiredFilter", condition), ("DropDownList", options)):
            if value:
                row[field] = value
        if parent:
            row["PID"] = parent
        rows.append(row)
        for child in children:
            add(child, row["BuildingProfileID"], path)

    for path, items in PROFILES:
        for item in items:
            add(item, None, path)
    return rows


def table(name, fields, rows):
    return name, fields, rows


write_model(os.path.join(HERE, "buildingInfo.WLX"), [
    table("BuildingProjectInfo", ["Description: text", "Content: text"],
          [{"Description": d, "Content": c} for d, c in INFO]),
    table("BuildingProjectCatalog", ["PID: int", "Description: text", "CatalogType: int"], catalog_rows()),
    table("BuildingProfile",
          ["PID: int", "Description: text", "Content: text", "Type: int", "Required: bool default false",
           "RequiredFilter: text", "Filter: text", "IsTitle: bool default false", "DropDownList: text", "Unit: text"],
          profile_rows()),
])
