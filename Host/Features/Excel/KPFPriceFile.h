#pragma once

#include "Host/Engine/WLXModel.h"

class IKPFBidService;
class IKPFJobService;

/// A price file: text in UTF-8, one resource a line, its fields separated by commas or tabs. The first line names the
/// columns: "编码" and at least one of "市场价" (with tax) and "不含税市场价" (without).
class KPFPriceFile
{
public:
    /// A table "Resource" with "Code", "MarketRate" and "MarketPreTaxRate", as the market price service loads it.
    /// Throws a KPFException that names the file and the faulty line; nothing is read then.
    static WLXTable read(const QString& path);
    /// Line numbers in messages count from the first.
    static WLXTable parse(const QString& text, const QString& name, int firstLine = 1);
    /// A price list in the first sheet of a workbook, whose head holds the same captions. A caption that the host
    /// does not know, such as "单价(元)", the region may name for the unit project.
    static WLXTable readWorkbook(const QString& path, IKPFJobService& job);
    /// The same for the bid's own list of resources, the columns named by the region for the bid.
    static WLXTable readWorkbook(const QString& path, IKPFBidService& bid);
    /// Whether the file is a workbook rather than a text.
    static bool isWorkbook(const QString& path);

private:
    template<class Hooks>
    static WLXTable readWorkbook(const QString& path, Hooks& hooks);
};
