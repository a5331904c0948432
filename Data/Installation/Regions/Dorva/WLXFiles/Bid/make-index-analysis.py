#!/usr/bin/env python3
"""Writes IndexAnalysisModel.WLX: the lines of the four index analyses, their section titles and the choices of the
lines that are picked from a list. Every name and default is invented. Run it from anywhere:

    Data/Installation/Regions/Dorva/WLXFiles/Bid/make-index-analysis.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 6, "scripts"))
from wlxfile import write_model  # noqa: E402

TEXT, NUMBER, LIST, DATE = 1, 3, 4, 5

TITLES = ["工程概况", "主要指标", "价格依据", "其他"]

# kind: [(title, description, type, default, short, choices)]
LINES = {
    1: [(1, "建筑面积(m2)", NUMBER, "0", "m2", []), (1, "结构类型", LIST, "框架", "", ["框架", "剪力墙", "砖混"]),
        (1, "地上层数", NUMBER, "0", "层", []), (2, "单方造价(元/m2)", NUMBER, "0", "元/m2", []),
        (2, "钢筋含量(kg/m2)", NUMBER, "0", "kg/m2", []), (3, "材料信息价", DATE, "", "", []),
        (3, "编制日期", DATE, "", "", []), (4, "其他说明", TEXT, "", "", [])],
    2: [(1, "道路长度(m)", NUMBER, "0", "m", []), (1, "道路等级", LIST, "主干路", "", ["快速路", "主干路", "次干路"]),
        (2, "单位长度造价(元/m)", NUMBER, "0", "元/m", []), (3, "材料信息价", DATE, "", "", [])],
    3: [(1, "桥梁长度(m)", NUMBER, "0", "m", []), (1, "桥基特征", NUMBER, "", "", []), (1, "桥基说明", TEXT, "", "", []),
        (2, "桥面造价(元/m2)", NUMBER, "0", "元/m2", [])],
    4: [(1, "绿化面积(m2)", NUMBER, "0", "m2", []), (1, "苗木规格", LIST, "中", "", ["大", "中", "小"]),
        (2, "单方造价(元/m2)", NUMBER, "0", "元/m2", [])],
}


def rows():
    dictionary, choices = [], []
    for kind, lines in LINES.items():
        for title, description, kind_type, default, short, options in lines:
            line = {"IndexAnalysisDictID": len(dictionary) + 1, "Trade": kind, "Description": description,
                    "IndexAnalysisTitleID": title, "Type": kind_type, "Content": default, "Short": short}
            dictionary.append(line)
            for option in options:
                choices.append({"IndexAnalysisDictID": line["IndexAnalysisDictID"], "Description": option})
    return dictionary, choices


LINE_FIELDS = ["Trade: int", "Description: text", "Type: int", "Content: text", "Short: text"]
dictionary, choices = rows()
write_model(os.path.join(HERE, "IndexAnalysisModel.WLX"), [
    ("IndexAnalysisTitle", ["Description: text", "isNeedShow: bool default true"],
     [{"IndexAnalysisTitleID": i + 1, "Description": t} for i, t in enumerate(TITLES)]),
    ("IndexAnalysisDict", ["IndexAnalysisTitleID: int"] + LINE_FIELDS, dictionary),
    # The lines of the open analysis, each under its title.
    ("IndexAnalysis", ["BidNodeID: int", "IndexAnalysisTitleID: ref IndexAnalysisTitle"] + LINE_FIELDS, []),
    ("IndexDropDown", ["IndexAnalysisDictID: int", "Description: text"], choices),
])
