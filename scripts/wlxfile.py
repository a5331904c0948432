"""Writes a model file as the data scripts make them: one field or record to a line, so that a change reads well in a
diff. A table is given as (name, fields, rows). A file may say what it is for ("about") and name the files that it
extends, relative to itself."""

import json


def write_model(path, tables, about=None, extends=None):
    lines = ['{"format": "WLX",']
    if about:
        lines.append(' "about": %s,' % json.dumps(about, ensure_ascii=False))
    if extends:
        lines.append(' "extends": %s,' % json.dumps(extends, ensure_ascii=False))
    lines.append(' "tables": [' if tables else ' "tables": []}')
    for i, (name, fields, rows) in enumerate(tables):
        lines.append('  {"name": %s, "fields": [' % json.dumps(name, ensure_ascii=False))
        lines.append(",\n".join("    " + json.dumps(f, ensure_ascii=False) for f in fields) + '], "rows": [')
        lines.append(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows) + "]}" +
                     ("," if i + 1 < len(tables) else "]}"))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
