{"format": "WLX",
 "extends": ["../Layouts.WLX"],
 "tables": [
  {"name": "Summary", "rows": [
    {"Code": "A", "Description": "分部分项工程费", "GrossRateTypeID": 1100, "BaseAmount": "分部分项合计", "BaseAmountRemark": "分部分项合计"},
    {"Code": "B", "Description": "措施项目费", "GrossRateTypeID": 1200, "BaseAmount": "措施项目合计", "BaseAmountRemark": "措施项目合计"},
    {"Code": "C", "Description": "其他项目费", "GrossRateTypeID": 1300, "BaseAmount": "暂列金额+专业工程暂估价+计日工+总承包服务费", "BaseAmountRemark": "暂列金额+专业工程暂估价+计日工+总承包服务费"},
    {"Code": "D", "Description": "工程排污费", "GrossRateTypeID": 802, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 0},
    {"Code": "E", "Description": "意外伤害保险费", "GrossRateTypeID": 1604, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 0.6},
    {"Code": "F", "Description": "扬尘治理费", "BaseAmount": "扬尘治理费", "BaseAmountRemark": "扬尘治理费合计"},
    {"Code": "G", "Description": "税金", "GrossRateTypeID": 900, "BaseAmount": "A+B+C+D+E+F-税后独立费_ZJF", "BaseAmountRemark": "分部分项工程费+措施项目费+其他项目费+工程排污费+意外伤害保险费+扬尘治理费-分部分项税后独立费合计", "CostRatio": 9},
    {"Code": "H", "Description": "工程造价", "GrossRateTypeID": 1, "BaseAmount": "A+B+C+D+E+F+G", "BaseAmountRemark": "分部分项工程费+措施项目费+其他项目费+工程排污费+意外伤害保险费+扬尘治理费+税金"}]}]}
