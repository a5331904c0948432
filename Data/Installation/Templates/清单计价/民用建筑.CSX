{"format": "WLX",
 "tables": [
  {"name": "CSXM:MeasureItem", "fields": [
    "Code: text",
    "Description: text",
    "MeasureItemTypeID: int",
    "EstiStyle: int default 1",
    "Unit: text default '项'",
    "QuantityExpr: text default '1'"], "rows": [
    {"Code": "JC-01", "Description": "夜间施工增加费", "MeasureItemTypeID": 12},
    {"Code": "JC-02", "Description": "二次搬运费", "MeasureItemTypeID": 13},
    {"Code": "JC-03", "Description": "冬雨季施工增加费", "MeasureItemTypeID": 14}]},
  {"name": "CSXM:FormulaEstiItem", "fields": [
    "MeasureItemID: ref MeasureItem",
    "BaseAmount: text",
    "BaseAmountRemark: text",
    "CostRatio: float"], "rows": [
    {"MeasureItemID": 1, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 0.5},
    {"MeasureItemID": 2, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 1},
    {"MeasureItemID": 3, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 0.8}]}]}
