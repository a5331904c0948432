#!/usr/bin/env python3
"""Writes the workbooks that the tests, the tour and the benchmarks import.

Each sheet is written once as a flat OpenDocument spreadsheet and converted by LibreOffice into .ods, .xlsx and .xls,
so that the three files hold the same cells. Every figure is invented. Run it from anywhere:

    Data/Workbooks/make-workbooks.py            (needs soffice on the PATH)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

HEADER = ["序号", "项目编码", "项目名称", "项目特征描述", "计量单位", "工程量", "综合单价", "合价", "其中：暂估价", "备注"]

# code, name, features, unit, quantity, composite unit price
BQ_ROWS = [
    ("title", "土石方工程"),
    ("010101001001", "平整场地", "1.土壤类别：三类土", "m2", 100, 3.456),
    ("010101002001", "挖一般土方", "1.挖土深度：2m以内\n2.弃土运距：1km", "m3", 12.5, 28.1),
    ("subtotal", "小计"),
    ("title", "砌筑工程"),
    ("010401001001", "砖基础", "1.砖品种：页岩砖\n2.砂浆：M5水泥砂浆", "m3", 8.2, 412.35),
    ("WB010401001002", "砖墙", "1.厚度：240mm", "m3", 30, 455),
    ("subtotal", "合 计"),
]


def cell(value, span=1):
    attrs = f' table:number-columns-spanned="{span}"' if span > 1 else ""
    if value is None or value == "":
        return f"<table:table-cell{attrs}/>" + "<table:covered-table-cell/>" * (span - 1)
    if isinstance(value, (int, float)):
        return (f'<table:table-cell office:value-type="float" office:value="{value}"{attrs}>'
                f"<text:p>{value}</text:p></table:table-cell>") + "<table:covered-table-cell/>" * (span - 1)
    paragraphs = "".join(f"<text:p>{escape(line)}</text:p>" for line in str(value).split("\n"))
    return f'<table:table-cell office:value-type="string"{attrs}>{paragraphs}</table:table-cell>' + \
        "<table:covered-table-cell/>" * (span - 1)


def row(cells, repeated=1):
    attrs = f' table:number-rows-repeated="{repeated}"' if repeated > 1 else ""
    return f"<table:table-row{attrs}>" + "".join(cells) + "</table:table-row>"


def sheet(name, rows):
    return f'<table:table table:name="{escape(name)}">' + "".join(rows) + "</table:table>"


def document(sheets):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            "<office:body><office:spreadsheet>" + "".join(sheets) +
            "</office:spreadsheet></office:body></office:document>\n")


def bq_sheet(items, title="分部分项工程清单与计价表"):
    rows = [row([cell(title, len(HEADER))]), row([cell("工程：示例住宅楼　　标段：一标段", len(HEADER))]),
            row([cell(text) for text in HEADER])]
    number = 0
    for item in items:
        if item[0] in ("title", "subtotal"):
            rows.append(row([cell(""), cell(""), cell(item[1])] + [cell("")] * 7))
            continue
        code, name, features, unit, quantity, price = item
        number += 1
        rows.append(row([cell(number), cell(code), cell(name), cell(features), cell(unit), cell(quantity),
                         cell(price), cell(round(quantity * price, 2)), cell(""), cell("")]))
    rows.append(row([cell("注：为计取规费等的使用，可在表中增设其中：“定额人工费”。", len(HEADER))]))
    return sheet(title, rows)


def analysis_sheet():
    title = "E.2 分部分项工程量清单综合单价分析表"
    rows = [row([cell("分部分项工程量清单综合单价分析表", 7)]),
            row([cell("项目编码"), cell("010101001001"), cell("项目名称"), cell("平整场地"), cell(""), cell(""),
                 cell("")]),
            row([cell("定额编号"), cell("名称"), cell("单位"), cell("工程量"), cell(""), cell("单价"), cell("备注")]),
            row([cell("SQD1-1"), cell("人工平整场地"), cell("100m2"), cell(""), cell(1), cell(345.6), cell("")]),
            row([cell("定额编码"), cell("人工费"), cell(""), cell(""), cell(""), cell(""), cell("")])]
    return sheet(title, rows)


def price_sheet(prices):
    rows = [row([cell("材料市场价格表", 5)]), row([cell(text) for text in ("编码", "名称", "规格", "单位", "单价(元)")])]
    for code, name, unit, price in prices:
        rows.append(row([cell(code), cell(name), cell(""), cell(unit), cell(price)]))
    rows.append(row([cell("注：价格为当期信息价", 5)]))
    return sheet("材料价格", rows)


def list_workbook():
    """The measures, the day work and the owner-supplied materials of one tender, a sheet each."""
    def measure(*values):
        return row([cell(value) for value in values])
    # A measure priced by norms shows them below it, without a sequence number; one priced by a formula its base and
    # rate.
    measures = [row([cell("措施项目清单与计价表", 9)]),
                measure("序号", "项目编码", "项目名称", "计量单位", "工程量", "计算基础", "费率(%)", "合价", "备注"),
                measure("1", "", "单价措施项目", "", "", "", "", "", ""),
                measure("1.1", "011701001001", "综合脚手架", "m2", 320, "", "", "", ""),
                measure("", "J7-2", "综合脚手架 檐高20m以内", "100m2", 3.2, "", "", "", ""),
                measure("1.2", "011702001001", "基础模板", "m2", 45.6, "", "", "", ""),
                measure("", "J8-4", "复合木模板 独立基础", "100m2", 0.456, "", "", "", ""),
                measure("2", "", "总价措施项目", "", "", "", "", "", ""),
                measure("2.1", "011707001001", "安全文明施工", "项", "", "分部分项工程费", 3.5, 2680.25, "按费率计"),
                measure("", "", "合计", "", "", "", "", "", "")]
    day_work = [row([cell("计 日 工 表", 6)]),
                row([cell(text) for text in ("编号", "项目名称", "单位", "暂定数量", "综合单价", "合价")]),
                row([cell("一"), cell("人工"), cell(""), cell(""), cell(""), cell("")]),
                row([cell("1"), cell("普工"), cell("工日"), cell(20), cell(120), cell(2400)]),
                row([cell("二"), cell("材料"), cell(""), cell(""), cell(""), cell("")]),
                row([cell("1"), cell("水泥"), cell("t"), cell(2.5), cell(520), cell(1300)]),
                row([cell("三"), cell("施工机械"), cell(""), cell(""), cell(""), cell("")]),
                row([cell("1"), cell("挖掘机"), cell("台班"), cell(1), cell(1150.5), cell(1150.5)]),
                row([cell(""), cell("合计"), cell(""), cell(""), cell(""), cell(4850.5)])]
    materials = [row([cell("发包人提供材料和设备一览表", 7)]),
                 row([cell(text) for text in ("发包人材料号", "材料名称", "规格型号", "单位", "数量", "单价", "备注")]),
                 row([cell("JG001"), cell("钢筋"), cell("HRB400 Φ12"), cell("t"), cell("1,234"), cell(4100), cell("")]),
                 row([cell("JG002"), cell("商品混凝土"), cell("C30"), cell("m3"), cell(86.5), cell(455), cell("泵送")])]
    return document([sheet("措施项目", measures), sheet("计日工", day_work), sheet("甲供材料", materials)])


def material_workbook(evaluation_price):
    """Three material lists of one tender, a sheet each, named after their list."""
    def material_sheet(name, title, rows, code="材料编码"):
        header = row([cell(text) for text in (code, "材料名称", "规格型号", "单位", "数量", "单价")])
        return sheet(name, [row([cell(title, 6)]), header] +
                     [row([cell(value) for value in material]) for material in rows])
    return document([
        material_sheet("发包人提供材料", "发包人提供材料和设备一览表", [("JG001", "钢筋", "HRB400", "t", 12, 4100)],
                       "发包人材料号"),
        material_sheet("暂估价材料", "材料暂估单价表", [("ZG001", "石材", "600×600", "m2", 85, 260)]),
        material_sheet("评标材料", "评标材料表", [("PB001", "防水卷材", "SBS 3mm", "m2", 420, evaluation_price)])])


def long_bq_items(count):
    items = []
    for index in range(count):
        items.append((f"0101010{index // 1000 % 100:02d}{index % 1000:03d}", f"平整场地{index + 1}", "1.土壤类别：三类土",
                      "m2", 10 + index % 90, round(3 + index % 500 / 100, 2)))
    return items


def write_all(folder, name, content, formats):
    source = os.path.join(folder, name + ".fods")
    with open(source, "w", encoding="utf-8") as out:
        out.write(content)
    for extension, filter_name in formats:
        subprocess.run(["soffice", "--headless", "--convert-to", f"{extension}:{filter_name}", "--outdir", folder,
                        source], check=True, stdout=subprocess.DEVNULL)
        shutil.move(os.path.join(folder, f"{name}.{extension}"), os.path.join(HERE, f"{name}.{extension}"))


def main():
    if not shutil.which("soffice"):
        sys.exit("make-workbooks: soffice is needed")
    formats = [("ods", "calc8"), ("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97")]
    with tempfile.TemporaryDirectory() as folder:
        write_all(folder, "控制价清单", document([bq_sheet(BQ_ROWS), analysis_sheet()]), formats)
        write_all(folder, "措施与计日工", list_workbook(), [formats[1]])
        write_all(folder, "材料表", material_workbook(38.5), [formats[1]])
        write_all(folder, "材料表_文字", material_workbook("面议"), [formats[1]])
        write_all(folder, "清单2000行", document([bq_sheet(long_bq_items(2000))]), [formats[1]])
        write_all(folder, "清单20000行", document([bq_sheet(long_bq_items(20000))]), [formats[1]])
        write_all(folder, "材料价格", document([price_sheet([("C1", "水泥", "t", 520.5), ("C2", "砂", "m3", 98)])]),
                  [formats[1]])
        write_all(folder, "材料价格_文字", document([price_sheet([("C1", "水泥", "t", 520.5), ("C2", "砂", "m3", "面议")])]),
                  [formats[1]])
        # A sheet filled down to the format's last row.
        last = document([sheet("满表", [row([cell("编码")]), row([cell("")], 1048574), row([cell("末行")])])])
        write_all(folder, "满表", last, [formats[1]])
    with open(os.path.join(HERE, "空文件.xlsx"), "wb"):
        pass
    with open(os.path.join(HERE, "不是工作簿.xlsx"), "w", encoding="utf-8") as out:
        out.write("这是一段文字，不是工作簿。\n")
    # A workbook saved with a password is a compound file that holds the encrypted package: the header sector, then a
    # directory sector naming its streams. The reader refuses it before any sheet is read.
    directory = "EncryptedPackage".encode("utf-16-le").ljust(64, b"\0") + bytes(448)
    header = bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + bytes.fromhex("3E000300FEFF0900") + bytes(480)
    with open(os.path.join(HERE, "已加密.xlsx"), "wb") as out:
        out.write(header + directory)
    with open(os.path.join(HERE, "控制价清单.xlsx"), "rb") as whole:
        content = whole.read()
    with open(os.path.join(HERE, "不完整.xlsx"), "wb") as out:
        out.write(content[: len(content) // 2])
    write_hostile_workbooks()


XLSX_PARTS = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
    "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="xl/workbook.xml"/></Relationships>',
    "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?>'
    '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
    '<sheets><sheet name="宽表" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet1.xml"/></Relationships>',
}


def write_xlsx(name, sheet_xml):
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as out:
        for part, content in XLSX_PARTS.items():
            out.writestr(part, content)
        out.writestr("xl/worksheets/sheet1.xml", sheet_xml)


def write_hostile_workbooks():
    """Small files, written without LibreOffice, that would fill the memory of a reader that trusts them."""
    # Each row holds one number in the sheet's last column, so that every row reaches across the whole sheet.
    rows = "".join(f'<row r="{r}"><c r="XFD{r}"><v>1</v></c></row>' for r in range(1, 401))
    write_xlsx("宽表.xlsx", '<?xml version="1.0" encoding="UTF-8"?>'
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               f"<sheetData>{rows}</sheetData></worksheet>")
    # A sheet part that claims to unpack to almost 4 GB.
    write_xlsx("解压过大.xlsx", '<?xml version="1.0" encoding="UTF-8"?>'
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               '<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>')
    path = os.path.join(HERE, "解压过大.xlsx")
    with open(path, "rb") as whole:
        content = bytearray(whole.read())
    entry = content.rindex(b"PK\x01\x02")
    content[entry + 24: entry + 28] = (0xFFFFFFF0).to_bytes(4, "little")
    with open(path, "wb") as out:
        out.write(content)


if __name__ == "__main__":
    main()
