#!/usr/bin/env python3
"""Writes the two cost-index section templates, 建筑工程.WLX and 市政工程.WLX: the division titles and the measure titles
that index collection counts, down to their leaf sections, each with its feature rows. Every code, name and feature is invented. Run it from
anywhere:

    Data/Installation/NormLibrary/DV2018/清单计价/指标模板/make-index-templates.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 6, "scripts"))
from wlxfile import write_model  # noqa: E402

# (code, name, children); a title without children is a leaf section.
BUILDING = [
    ("01", "土石方工程", [("0101", "土方工程", []), ("0102", "石方工程", [])]),
    ("02", "地基处理与边坡支护工程", [("0201", "地基处理", []), ("0202", "基坑与边坡支护", [])]),
    ("03", "桩基工程", [("0301", "打桩", []), ("0302", "灌注桩", [])]),
    ("04", "砌筑工程", [("0401", "砖砌体", []), ("0402", "砌块砌体", [])]),
    ("05", "混凝土及钢筋混凝土工程", [
        ("0501", "现浇混凝土", [("050101", "现浇混凝土基础", []), ("050102", "现浇混凝土柱", []),
                                ("050103", "现浇混凝土梁", []), ("050104", "现浇混凝土板", [])]),
        ("0502", "钢筋工程", [])]),
    ("06", "屋面及防水工程", [("0601", "屋面", []), ("0602", "防水", [])]),
]

MUNICIPAL = [
    ("01", "道路工程", [("0101", "路基处理", []), ("0102", "道路基层", []), ("0103", "道路面层", [])]),
    ("02", "桥涵工程", [("0201", "桩基", []), ("0202", "现浇混凝土构件", [])]),
    ("03", "管网工程", [("0301", "管道铺设", []), ("0302", "检查井", [])]),
]

# The measures are counted in two groups: those priced by the unit (type 1) and those priced as a whole (type 2).
BUILDING_MEASURES = [
    ("01", "单价措施项目", 1, [("0101", "脚手架工程", []), ("0102", "混凝土模板及支架", []), ("0103", "垂直运输", []),
                              ("0104", "大型机械设备进出场及安拆", [])]),
    ("02", "总价措施项目", 2, [("0201", "安全文明施工", []), ("0202", "夜间施工增加", []), ("0203", "二次搬运", [])]),
]

MUNICIPAL_MEASURES = [
    ("01", "单价措施项目", 1, [("0101", "围堰", []), ("0102", "便道及便桥", []), ("0103", "施工排水、降水", [])]),
    ("02", "总价措施项目", 2, [("0201", "安全文明施工", []), ("0202", "行车、行人干扰", [])]),
]

# What a section records about itself, by its depth.
FEATURES = {1: ["工程内容"], 2: ["施工方法", "主要材料"], 3: ["混凝土强度等级", "主要材料"]}


def rows(sections, key, extra=lambda section: {}):
    """The titles of the sections with their feature rows; the titles are numbered by `key`, which the feature rows
    name too. `extra` gives what a top section passes on to every title below it."""
    titles, features = [], []

    def add(code, name, children, parent, level, more):
        title_id = len(titles) + 1
        row = {key: title_id, "Code": code, "Description": name, "Level": level, "IsDetail": not children, **more}
        if parent:
            row["PID"] = parent
        titles.append(row)
        for feature in FEATURES[level]:
            features.append({"TitleSpecID": len(features) + 1, key: title_id, "Description": feature})
        for child in children:
            add(*child, title_id, level + 1, more)

    for section in sections:
        code, name, *middle, children = section
        add(code, name, children, None, 1, extra(section))
    return titles, features


TITLE_FIELDS = ["Code: text", "Description: text", "Level: int", "IsDetail: bool default false",
                "IsShow: bool default true", "Checked: bool default false"]


def write(path, sections, measures):
    titles, features = rows(sections, "BQItemTitleID")
    measure_titles, measure_features = rows(measures, "MeasureItemTitleID",
                                            lambda section: {"MeasureItemTitleTypeID": section[2]})
    content = [("FBFX:BQItemTitle", ["PID: ref BQItemTitle"] + TITLE_FIELDS, titles),
               ("FBFX:TitleSpec",
                ["BQItemTitleID: ref BQItemTitle cascade", "Description: text", "Value: text"], features),
               ("CSXM:MeasureItemTitle",
                ["PID: ref MeasureItemTitle"] + TITLE_FIELDS + ["MeasureItemTitleTypeID: int"], measure_titles),
               ("CSXM:TitleSpec",
                ["MeasureItemTitleID: ref MeasureItemTitle cascade", "Description: text", "Value: text"],
                measure_features)]
    write_model(path, content)


write(os.path.join(HERE, "建筑工程.WLX"), BUILDING, BUILDING_MEASURES)
write(os.path.join(HERE, "市政工程.WLX"), MUNICIPAL, MUNICIPAL_MEASURES)
