#!/usr/bin/env python3
"""Writes one small BQ list as each common workbook writer stores it, so that the reader is tried on every form.

    清单_openpyxl.xlsx     by openpyxl: the sheet named by an absolute part name, texts as inline strings
    清单_xlsxwriter.xlsx   by xlsxwriter: shared strings, a text of rich runs, a conditional format, checks of entries
    清单_Excel.xlsx        as Excel stores it: relative part names, shared strings with rich runs and phonetic runs
                           (written here part by part, in the form Excel gives them)

Run with the system's python, which has python3-openpyxl and python3-xlsxwriter:

    /usr/bin/python3 Data/Workbooks/make-writer-workbooks.py
"""

import os
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

TITLE = "分部分项工程清单与计价表"
HEADER = ["序号", "项目编码", "项目名称", "项目特征描述", "计量单位", "工程量"]
ROWS = [
    ["", "", "土石方工程", "", "", None],
    [1, "010101001001", "平整场地", "1.土壤类别：三类土", "m2", 100],
    [2, "010101002001", "挖一般土方", "1.挖土深度：2m以内\n2.弃土运距：1km", "m3", 12.5],
]


def with_openpyxl(path):
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = TITLE
    sheet.append([TITLE])
    sheet.append(HEADER)
    for row in ROWS:
        sheet.append(row)
    book.save(path)


def with_xlsxwriter(path):
    import xlsxwriter
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet(TITLE)
    bold = book.add_format({"bold": True})
    sheet.write_row(0, 0, [TITLE])
    sheet.write_row(1, 0, HEADER)
    for index, row in enumerate(ROWS):
        sheet.write_row(index + 2, 0, [value for value in row])
    # The name of the second item in two runs, the first of them bold.
    sheet.write_rich_string(4, 2, bold, "挖一般", "土方")
    # A sheet's conditional format, its checks of entries and a filter change no cell.
    sheet.conditional_format("F4:F5", {"type": "cell", "criteria": ">", "value": 50, "format": bold})
    sheet.data_validation("F4:F5", {"validate": "decimal", "criteria": ">=", "value": 0})
    sheet.autofilter("A2:F5")
    book.close()


def column(index):
    return chr(ord("A") + index)


def as_excel(path):
    strings = []

    def shared(text):
        if text not in strings:
            strings.append(text)
        return strings.index(text)

    def cells(row_number, values):
        out = []
        for index, value in enumerate(values):
            ref = f"{column(index)}{row_number}"
            if value is None or value == "":
                continue
            if isinstance(value, (int, float)):
                out.append(f'<c r="{ref}"><v>{value}</v></c>')
            else:
                out.append(f'<c r="{ref}" t="s"><v>{shared(value)}</v></c>')
        return f'<row r="{row_number}">' + "".join(out) + "</row>"

    rows = [cells(1, [TITLE]), cells(2, HEADER)] + [cells(i + 3, row) for i, row in enumerate(ROWS)]
    items = []
    for text in strings:
        if text == "挖一般土方":
            # Excel keeps a text typed in two fonts as runs, and a Chinese text with its reading as phonetic runs.
            items.append('<si><r><rPr><b/><sz val="11"/></rPr><t>挖一般</t></r><r><rPr><sz val="11"/></rPr>'
                         '<t>土方</t></r><rPh sb="0" eb="2"><t>wa</t></rPh></si>')
        else:
            space = ' xml:space="preserve"' if text != text.strip() else ""
            items.append(f"<si><t{space}>{escape(text)}</t></si>")
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    package = "http://schemas.openxmlformats.org/package/2006/relationships"
    kind = "application/vnd.openxmlformats-officedocument.spreadsheetml"
    parts = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/xl/workbook.xml" ContentType="{kind}.sheet.main+xml"/>'
            f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{kind}.worksheet+xml"/>'
            f'<Override PartName="/xl/sharedStrings.xml" ContentType="{kind}.sharedStrings+xml"/></Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<Relationships xmlns="{package}"><Relationship Id="rId1" Type="{rels}/officeDocument" '
            'Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<workbook xmlns="{main}" xmlns:r="{rels}"><sheets>'
            f'<sheet name="{TITLE}" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<Relationships xmlns="{package}">'
            f'<Relationship Id="rId2" Type="{rels}/sharedStrings" Target="sharedStrings.xml"/>'
            f'<Relationship Id="rId1" Type="{rels}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<worksheet xmlns="{main}"><dimension ref="A1:F5"/><sheetData>' + "".join(rows) +
            "</sheetData></worksheet>",
        "xl/sharedStrings.xml":
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<sst xmlns="{main}" count="{len(strings)}" uniqueCount="{len(strings)}">' + "".join(items) + "</sst>",
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for name, content in parts.items():
            out.writestr(name, content)


def main():
    with_openpyxl(os.path.join(HERE, "清单_openpyxl.xlsx"))
    with_xlsxwriter(os.path.join(HERE, "清单_xlsxwriter.xlsx"))
    as_excel(os.path.join(HERE, "清单_Excel.xlsx"))


if __name__ == "__main__":
    main()
