#!/usr/bin/env python3
"""Writes the province's own rows for the new-resource and new-norm-item forms of the 2000, 2006 and 2009 series,
which take the place of the installation's (Templates/NewResource.WLX and NewNormItem.WLX) where the rules ask:

- Archive/NewResource_06AVT.WLX and MakeUp/NewNormItem_06AVT.WLX, under value-added tax: these series cost a resource
  on its prices without tax, its budget price among them, so a resource of the user's own may be given the budget
  price without tax as its supplier states it, instead of one worked out by the ratio;
- MakeUp/NewNormItem_06.WLX, under business tax: no tax is taken off, so the market price that the user types in the
  column of the price without tax is the resource's market price.

Run it from anywhere:

    Data/Installation/Regions/Dorva/WLXFiles/Job/Common/make-new-item-forms.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, *[".."] * 7, "scripts"))
from wlxfile import write_model  # noqa: E402

TABLE = "TempResource"
# From Archive/ and MakeUp/ alike.
HOST = "../../../../../../Templates/"

write_model(os.path.join(HERE, "Archive", "NewResource_06AVT.WLX"),
            [(TABLE, ["BudgetPreTaxRate: float ?= FRound(BudgetRate * IIF(TaxRatio = 0, 1, TaxRatio), 2)"], [])],
            about="A resource of the user's own under value-added tax, with its budget price without tax.",
            extends=[HOST + "NewResource.WLX"])
write_model(os.path.join(HERE, "MakeUp", "NewNormItem_06AVT.WLX"), [],
            about="The resources of a norm item of the user's own under value-added tax, priced as new resources.",
            extends=[HOST + "NewNormItem.WLX", "../Archive/NewResource_06AVT.WLX"])
write_model(os.path.join(HERE, "MakeUp", "NewNormItem_06.WLX"),
            [(TABLE, ["MarketPreTaxRate: float", "_MarketRate: float ?= MarketPreTaxRate"], [])],
            about="The resources of a norm item of the user's own under business tax: the market price typed is "
                  "the price, with no tax taken off.",
            extends=[HOST + "NewNormItem.WLX"])
