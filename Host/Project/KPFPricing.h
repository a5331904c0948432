#pragma once

// Prices are calculated fields of the project schema, in the installation's Schema folder. This is the little that
// goes with them in code.

#include "Host/Engine/WLXModel.h"

class IKPFService;

/// Gives a unit project's model the functions that its formulas call.
void registerPricingFunctions(const WLXModel& jobModel);

class KPFSharePrecisionUtils
{
public:
    /// The number of decimals that the project keeps for the key, a field of its precision options; -1 for an unknown
    /// key.
    static int getPrecision(const WLXModel& model, const QString& key);
};

/// The price source of a price that the user enquired.
inline constexpr char c_sOwnEnquiry[] = "自行询价";

class KPFResourceUtils
{
public:
    /// Copies of a resource are coded "code@1", "code@2" and so on; this is the code that they share.
    static QString getRootCode(const QString& code)
    {
        // Most codes are no copies: they are their own root, and splitting them would only make a new text.
        const int at = code.indexOf('@');
        if (at > 0)
            return code.left(at);
        return at < 0 && !code.isEmpty() ? code : code.section('@', 0, 0);
    }
    /// Labour and sums of money carry no input tax, and a mix takes its price from its components.
    static bool isTaxRatioReadOnly(const WLXRecord& resource);
    /// What a price with tax is multiplied by to give the price without; a ratio of 0 counts as 1.
    static double effectiveTaxRatio(const WLXRecord& resource);

    /// Sets the price without tax and the price with tax that goes with it, by the region's rule if it has one.
    static void modifyMarketPreTaxRate(const WLXRecord& resource, double price, bool isBidResource,
                                       IKPFService* service);
    static void setPriceSource(const WLXRecord& resource, const QString& source);
    /// A price back at the budget price has no source of its own; any other was enquired by the user.
    static void setPriceSource(double budgetPrice, double marketPrice, const WLXRecord& resource);
    /// Lets the next adjustment by factor start from the present price.
    static void forgetAdjustment(const WLXRecord& resource);
};

using KPFShareResourceUtils = KPFResourceUtils;
