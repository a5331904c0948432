{"format": "WLX",
 "extends": ["民用建筑.CSX"],
 "tables": [
  {"name": "CSXM:MeasureItem", "rows": [{"Code": "JC-04", "Description": "赶工措施费", "MeasureItemTypeID": 15}]},
  {"name": "CSXM:FormulaEstiItem", "rows": [
    {"MeasureItemID": 4, "BaseAmount": "分部分项定额人工费+分部分项定额机械费", "BaseAmountRemark": "分部分项定额人工费+分部分项定额机械费", "CostRatio": 2.2}]}]}
