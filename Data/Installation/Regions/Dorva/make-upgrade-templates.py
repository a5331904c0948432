#!/usr/bin/env python3
"""Writes the templates that an upgrade of an old file reads: the province's cost-ratio templates, from which the trade
ratios of an old bid are rebuilt, the cost indexes of a unit project by its way of pricing, and the index information
that a BQ unit project of the 2018 series is asked for. Every ratio and every
index is invented. Run it from anywhere:

    Data/Installation/Regions/Dorva/make-upgrade-templates.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 4, "scripts"))
from wlxfile import write_model  # noqa: E402

CONDITIONS = [("ProjectCostStandard", "取费标准", 1), ("CostRatioWayDict", "取费方式", 1),
              ("RatepayingSiteDict", "工程所在地", 1), ("HTRQ", "环境保护税", 0)]

# id: (description, norm database); the rail works and the repair works have standards of their own.
STANDARDS = {1: ("民用建筑", 2705), 2: ("工业建筑工程", 2705), 3: ("装饰装修工程", 2706), 4: ("安装工程", 2707),
             5: ("市政工程", 2708), 22: ("城市轨道交通土建工程", 2921), 23: ("城市轨道交通安装工程", 2922),
             24: ("城市轨道交通大型土石方工程", 2921), 25: ("房屋修缮建筑工程", 3126), 26: ("房屋修缮安装工程", 3127)}

RATIOS = ["Ratio600", "Ratio700", "Ratio1206", "Ratio1210", "Ratio1245", "Ratio1604", "Ratio900", "Ratio991"]

# trade: (overhead, profit, safety, night work, civilised site, site fee, tax, environment) of the town site, without
# the environmental tax; a trade missing here gets no ratios from the map.
TRADES = {1000: (15, 11, 0.5, 1, 2, 0.6, 9, 0), 1003: (18, 12, 0.6, 1, 2.2, 0.6, 9, 0),
          1004: (16, 11, 0.5, 1, 2, 0.5, 9, 0), 1006: (14, 10, 0.5, 0.8, 1.8, 0.5, 9, 0),
          1009: (13, 10, 0.4, 0.8, 1.6, 0.4, 9, 0), 1011: (12, 9, 0.4, 0.8, 1.6, 0.4, 9, 0),
          1012: (17, 11, 0.6, 1.2, 2.4, 0.6, 9, 0), 2000: (14, 12, 0.4, 0.6, 1.5, 0.5, 9, 0),
          3000: (21, 13, 0.5, 0.8, 1.9, 0.7, 9, 0), 4005: (20, 9, 0.5, 1, 1.8, 0.5, 9, 0),
          6001: (19, 10, 0.6, 1.2, 2.5, 0.6, 9, 0)}
# Environmental tax where it is charged; county towns and other sites pay a lower site fee.
HTRQ_RATIO = 0.3
SITE_FEES = {2: 0.4, 3: 0.3}


def cost_ratio_template():
    conditions = [{"CostConditionsID": i + 1, "TableName": t, "Description": d, "Content": c}
                  for i, (t, d, c) in enumerate(CONDITIONS)]
    standards = [{"ProjectCostStandardID": i, "Description": d, "NormDBID": str(n)} for i, (d, n) in STANDARDS.items()]
    ways = [{"CostRatioWayDictID": 1, "Description": "一般计价"}, {"CostRatioWayDictID": 2, "Description": "全费用计价"}]
    sites = [{"RatepayingSiteDictID": i, "Description": d} for i, d in [(1, "市区"), (2, "县城、镇"), (3, "其他地区")]]
    htrq = [{"HTRQID": 0, "Description": "不计取"}, {"HTRQID": 1, "Description": "按规定计取"}]
    rules = []
    for trade, ratios in TRADES.items():
        rules.append({"TradeSummaryID": trade, **dict(zip(RATIOS, ratios))})
        rules.append({"TradeSummaryID": trade, "HTRQ": 1, "Ratio991": HTRQ_RATIO})
        for site, fee in SITE_FEES.items():
            rules.append({"TradeSummaryID": trade, "RatepayingSiteID": site, "Ratio1604": fee})
    for index, rule in enumerate(rules):
        rule["CostRatioMapID"] = index + 1
    write_model(os.path.join(HERE, "WLXFiles", "CostRatioTemplate.WLX"), [
        ("CostConditions", ["TableName: text", "Description: text", "Content: int"], conditions),
        ("ProjectCostStandard", ["Description: text", "NormDBID: text"], standards),
        ("CostRatioWayDict", ["Description: text"], ways),
        ("RatepayingSiteDict", ["Description: text"], sites),
        ("HTRQ", ["Description: text"], htrq),
        ("CostRatioMap", ["TradeSummaryID: int", "RatepayingSiteID: int", "HTRQ: int", "ProjectCostStandard: int"] +
         [r + ": float" for r in RATIOS], rules)])


# id: (code, description, formula); the ids are those that the upgrade knows.
INDEXES_BQ = [(1200, "NormItemCount", "定额子目数", "FBFX:NormItem.Code[NormItemType = 1].Count"),
              (1204, "SiteMortarCount", "现场搅拌砂浆种数", "Resource.Code[MixResTypeID = 3].Count"),
              (1205, "ReadyMortarCount", "预拌砂浆种数", "Resource.Code[MixResTypeID = 4].Count"),
              (1299, "ResourceCount", "人材机种数", "Resource.Code[Code <> NULL].Count"),
              (3000001, "MeasureCount", "措施项目数", "CSXM:MeasureItem.Code[Code <> NULL].Count")]
# The 2006 series counted its mortars together.
INDEXES_2006 = [(1200, "NormItemCount", "定额子目数", "FBFX:NormItem.Code[NormItemType = 1].Count"),
                (1204, "MortarCount", "砂浆种数", "Resource.Code[MixResTypeID = 3 or MixResTypeID = 4].Count"),
                (1299, "ResourceCount", "人材机种数", "Resource.Code[Code <> NULL].Count")]
# Norm pricing knows no measure items of its own.
INDEXES_NORM = [(1200, "NormItemCount", "定额子目数", "FBFX:NormItem.Code[NormItemType = 1].Count"),
                (1204, "SiteMortarCount", "现场搅拌砂浆种数", "Resource.Code[MixResTypeID = 3].Count"),
                (1299, "ResourceCount", "人材机种数", "Resource.Code[Code <> NULL].Count")]


def cost_indexes(folder, name, indexes):
    rows = [{"CostIndexID": i, "Code": c, "Description": d, "Value": f} for i, c, d, f in indexes]
    write_model(os.path.join(HERE, "NewWizard", folder, "数据交换", name),
                [("CostIndex", ["Code: text", "Description: text", "Value: expression"], rows)])


# The index information of a BQ unit project: (description, unit, what the template fills in).
PROJECT_INDEX_INFO = [("建筑面积", "m2", ""), ("结构类型", "", "框架结构"), ("地上层数", "层", ""),
                      ("地下层数", "层", "0"), ("檐口高度", "m", ""), ("基础类型", "", "独立基础")]


def project_index_info():
    rows = [{"ProjectIndexInfoID": i + 1, "Description": d, "Unit": u, "Content": c}
            for i, (d, u, c) in enumerate(PROJECT_INDEX_INFO)]
    write_model(os.path.join(HERE, *[".."] * 2, "NormLibrary", "DV2018", "清单计价", "工程概况模板", "指标信息.WLX"),
                [("ProjectIndexInfo", ["Description: text", "Unit: text", "Content: text"], rows)])


cost_ratio_template()
project_index_info()
cost_indexes("清单计价", "造价指标.WLX", INDEXES_BQ)
cost_indexes("清单计价", "造价指标_06序列.WLX", INDEXES_2006)
cost_indexes("定额计价仿清单法", "造价指标.WLX", INDEXES_NORM)
