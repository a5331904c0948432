#pragma once

#include "Host/Features/Wizard/KPFNewWizardHooks.h"

/// What the province's two wizards share.
namespace KPFDorvaWizardRules {

/// The caption of the tax-reform file choice, on the pages of both wizards.
inline constexpr char kTaxReformCaption[] = "税改文件 ：";

/// The tax methods that a city's projects may use: value-added tax where the province has introduced it, the simple
/// method in Hefei alone, and business tax for old projects of the cities that still price them.
inline void addTaxMethodsOfCity(KPFTaxMethodChoices& choices, const QString& city, bool& handled)
{
    static const QStringList kVatCities = {"合肥市", "黄山市", "芜湖市", "池州市", "Dorva省", "宣城市", "安庆市"};
    static const QStringList kBusinessTaxCities = {"黄山市",   "池州市",  "铜陵市", "芜湖市",
                                                   "马鞍山市", "Dorva省", "合肥市"};
    if (kVatCities.contains(city))
        choices << KPFTaxMethodChoice{int(TaxMethod::GeneralVat), "增值税"};
    if (city == "合肥市")
        choices << KPFTaxMethodChoice{int(TaxMethod::SimpleVat), "增值税(简易计税方法)"};
    if (kBusinessTaxCities.contains(city))
        choices << KPFTaxMethodChoice{int(TaxMethod::BusinessTax), "营业税"};
    if (!choices.isEmpty())
        handled = true;
}

} // namespace KPFDorvaWizardRules
