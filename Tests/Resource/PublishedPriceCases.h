// What November's 中(粗)砂 (150 with tax at a ratio of 0.97, 145.50 without) does to sand of a project at 135 with tax
// and a ratio of 0.8547, used 2 m3 by a norm item, in each series and under either tax.
#pragma once

#include "Tests/Support/TestProject.h"

constexpr char kNovember[] = "2026年11月 信息价";
constexpr char kSand[] = "XX0003";

struct PublishedPriceCase
{
    int normDB;
    TaxMethod taxMethod;
    double ratio;
    double withTax;
    double amount;
};

inline const PublishedPriceCase kPublishedPriceCases[] = {
    // Today's series takes the publication's three figures as they stand.
    {NormDB::Building2018, TaxMethod::GeneralVat, 0.97, 150, 291},
    // The older series keep the project's ratio and work the price with tax out from the one without:
    // 145.50 / 0.8547 = 170.2352 to the cent.
    {NormDB::Building2006, TaxMethod::GeneralVat, 0.8547, 170.24, 291},
    {NormDB::Building2009, TaxMethod::GeneralVat, 0.8547, 170.24, 291},
    // Without value-added tax they keep their ratio and take the published price with tax, on which the item is
    // costed: 2 m3 at 150.
    {NormDB::Building2009, TaxMethod::BusinessTax, 0.8547, 150, 300},
    {NormDB::Building2006, TaxMethod::BusinessTax, 0.8547, 150, 300},
};
