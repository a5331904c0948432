#!/usr/bin/env python3
"""Writes the models of the rows that the new-resource and new-norm-item forms lay out: NewResource.WLX, a resource
of the user's own with its prices, and NewNormItem.WLX, the same with its usage in the norm item. A region may put a
variant of either in their place. Run it from anywhere:

    Data/Installation/Templates/make-new-item-forms.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 3, "scripts"))
from wlxfile import write_model  # noqa: E402

TABLE = "TempResource"

# A price without tax follows the price with tax, or the budget price while no market price is typed, until the user
# types one of its own.
RESOURCE = ["Code: text", "Description: text", "Spec: text", "Unit: text", "CostTypeID: int default 2",
            "TaxRatio: float default 1", "BudgetRate: float", "_MarketRate: float",
            "MarketPreTaxRate: float ?= FRound(Coalesce(_MarketRate, BudgetRate) * IIF(TaxRatio = 0, 1, TaxRatio), 2)"]

write_model(os.path.join(HERE, "NewResource.WLX"), [(TABLE, RESOURCE, [])],
            about="A resource of the user's own being entered, before it joins the unit project.")
write_model(os.path.join(HERE, "NewNormItem.WLX"), [(TABLE, ["Usage: float default 1"], [])],
            about="The resources of a norm item of the user's own, each with its usage in the norm item.",
            extends=["NewResource.WLX"])
