"""Writes a model file as the data scripts make them: one field or record to a line, so that a change reads well in a
diff. A table is given as (name, fields, rows)."""

import json


def write_model(path, tables):
    lines = ['{"format": "WLX",', ' "tables": [']
    for i, (name, fields, rows) in enumerate(tables):
        lines.append('  {"name": %s, "fields": [' % json.dumps(name, ensure_ascii=False))
        lines.append(",\n".join("    " + json.dumps(f, ensure_ascii=False) for f in fields) + '], "rows": [')
        lines.append(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows) + "]}" +
                     ("," if i + 1 < len(tables) else "]}"))
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
