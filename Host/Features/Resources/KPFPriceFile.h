#pragma once

#include "Host/Engine/WLXModel.h"

/// A price file: text in UTF-8, one resource a line, its fields separated by commas or tabs. The first line names the
/// columns: "编码" and at least one of "市场价" (with tax) and "不含税市场价" (without).
class KPFPriceFile
{
public:
    /// A table "Resource" with "Code", "MarketRate" and "MarketPreTaxRate", as the market price service loads it.
    /// Throws a KPFException that names the file and the faulty line; nothing is read then.
    static WLXTable read(const QString& path);
    static WLXTable parse(const QString& text, const QString& name);
};
