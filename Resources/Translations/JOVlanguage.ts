<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VDQ</name>
    <message><source>VDQ_AddCost</source><translation>附加费用</translation></message>
    <message><source>VDQ_BQ</source><translation>清单</translation></message>
    <message><source>VDQ_Config</source><translation>设置</translation></message>
    <message><source>VDQ_Edit</source><translation>编辑</translation></message>
    <message><source>VDQ_Home</source><translation>开始</translation></message>
    <message><source>VDQ_Import</source><translation>导入</translation></message>
    <message><source>VDQ_Minor</source><translation>其他</translation></message>
    <message><source>VDQ_Norm</source><translation>定额</translation></message>
    <message><source>VDQ_Project</source><translation>工程</translation></message>
    <message><source>VDQ_RegionPlugin</source><translation>地区功能</translation></message>
    <message><source>VDQ_SpecDisp</source><translation>特征显隐</translation></message>
    <message><source>VDQ_Tool</source><translation>工具</translation></message>
  <message><source>VDQ_HelpInfo</source><translation>帮助</translation></message>
  <message><source>VDQ_VerticalTransBatchSetFilterTypeTitle</source><translation>批量设置垂直运输过滤类别</translation></message>
  <message><source>VDQ_VerticalTransBatchSetStatTypeTitle</source><translation>批量设置垂直高度类别</translation></message>
  <message><source>VDQ_VerticalTransFilterType_Label:</source><translation>过滤类别：</translation></message>
  <message><source>VDQ_VerticalTransStatType_Label:</source><translation>高度类别：</translation></message>
  <message><source>VDQ_RiskScope</source><translation>控制价精度范围</translation></message>
  <message><source>% ~ </source><translation>% ~ </translation></message>
  <message><source>VDQ_Percent</source><translation>%</translation></message>
  <message><source>VDQ_EmptyError</source><translation>精度范围不能为空，请重新输入。</translation></message>
  <message><source>VDQ_ValueError</source><translation>下限不能大于上限，请重新输入。</translation></message>
  <message><source>VDQ_LOG_RiskScope</source><translation>修改控制价精度范围</translation></message>
    <message><source>Invalid number!</source><translation>不是有效的数字，请重新输入。</translation></message>
</context>
<context>
  <name>KPFDorvaVerticalTransController</name>
  <message><source>not allow change the value</source><translation>不允许修改该值。</translation></message>
</context>
<context>
  <name>KPFDorvaImportExcelKZJController</name>
  <message><source>VDQ_Description</source><translation>项目名称</translation></message>
  <message><source>VDQ_Code</source><translation>项目编码</translation></message>
  <message><source>VDQ_Spec</source><translation>项目特征</translation></message>
  <message><source>VDQ_Unit</source><translation>计量单位</translation></message>
  <message><source>VDQ_OwnerRate</source><translation>招标控制价</translation></message>
  <message><source>VDQ_Quantity</source><translation>工程量</translation></message>
  <message><source>VDQ_BQItem</source><translation>清单行</translation></message>
  <message><source>VDQ_None</source><translation>无效行</translation></message>
</context>
<context>
  <name>KPFDorvaImportExcelForm</name>
  <message><source>VDQ_ImportExcelKZJ</source><translation>导入Excel控制价文件</translation></message>
</context>
<context>
  <name>KPFDorvaImportExcelKZJFrame</name>
  <message><source>import_excel_FBFX_CSXM</source><translation>分部分项及措施项目</translation></message>
</context>
</TS>
