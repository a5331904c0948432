{"format": "WLX",
 "extends": ["../../Layouts.WLX"],
 "tables": [
  {"name": "Summary", "rows": [
    {"Code": "A", "Description": "分部分项工程费", "GrossRateTypeID": 1100, "BaseAmount": "分部分项合计", "BaseAmountRemark": "分部分项合计"},
    {"Code": "B", "Description": "措施项目费", "GrossRateTypeID": 1200, "BaseAmount": "措施项目合计", "BaseAmountRemark": "措施项目合计"},
    {"Code": "C", "Description": "其他项目费", "GrossRateTypeID": 1300, "BaseAmount": "暂列金额+专业工程暂估价+计日工+总承包服务费", "BaseAmountRemark": "暂列金额+专业工程暂估价+计日工+总承包服务费"},
    {"Code": "D", "Description": "税金", "GrossRateTypeID": 900, "BaseAmount": "总价措施合计+C", "BaseAmountRemark": "总价措施合计+其他项目费", "CostRatio": 9},
    {"Code": "E", "Description": "工程造价", "GrossRateTypeID": 1, "BaseAmount": "A+B+C+D", "BaseAmountRemark": "分部分项工程费+措施项目费+其他项目费+税金"}]}]}
