#!/usr/bin/env python3
"""Writes MeasureBaseWords.WLX: the words in which the province's measures sheets give a measure's base, with the
project's cost code for each. A base is a sum or difference of such words ("定额人工费+定额机械费"). Run it from
anywhere:

    Data/Installation/Regions/Dorva/WLXFiles/Job/make-measure-base-words.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 6, "scripts"))
from wlxfile import write_model  # noqa: E402

# The measures' own total is no base of a measure, which is part of it.
WORDS = [("分部分项工程费", "分部分项合计"), ("分部分项合计", "分部分项合计"),
         ("人工费", "分部分项人工费"), ("材料费", "分部分项材料费"), ("机械费", "分部分项机械费"),
         ("定额人工费", "分部分项定额人工费"), ("定额机械费", "分部分项定额机械费"),
         ("分部分项人工费", "分部分项人工费"), ("分部分项材料费", "分部分项材料费"),
         ("分部分项机械费", "分部分项机械费"), ("分部分项定额人工费", "分部分项定额人工费"),
         ("分部分项定额机械费", "分部分项定额机械费")]

write_model(os.path.join(HERE, "MeasureBaseWords.WLX"),
            [("MeasureBaseWords", ["Words: text", "CostCode: text"],
              [{"MeasureBaseWordsID": i + 1, "Words": w, "CostCode": c} for i, (w, c) in enumerate(WORDS)])])
