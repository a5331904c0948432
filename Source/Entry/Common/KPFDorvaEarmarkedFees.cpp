// The dust-control fee and the advance payment, whose rules the province ships beside each norm series.

#include "Host/Features/Fees/KPFFeeNames.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kDustControlTypeID[] = "DustControlTypeID";
constexpr char kCanModifyBaseQuantity[] = "CanModifyBaseQuantity";

/// Empty when there is no such file.
WLXModel seriesModel(const QString& name, const INormDBInfo* normDB)
{
    // With a norm database the name is resolved inside its series; without one it is used as the
    // path as it stands.
    const QString path = normDB ? normDB->series().fullPath(name) : name;
    return fileExists(path) ? KPFShareWLXUtils::loadWLXModel(path) : WLXModel();
}

// An empty result means that the model's series has no dust template, and getDBDustTbl() then
// leaves the project alone. The 2006 and 2009 series use the same file name, but for 2009 it sits
// in a subfolder.
QString dustTemplateName(const WLXModel& model)
{
    if (KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(model) || KPFDorvaUtils::is2020SeriesID(model))
        return "扬尘治理  合造价【2018】13号文.WLX";
    if (KPFDorvaUtils::is2006SeriesID(model))
        return "扬尘治理  合造价【2015】2号文.WLX";
    return KPFDorvaUtils::is2009SeriesID(model) ? "专款专项\\扬尘治理  合造价【2015】2号文.WLX" : "";
}

// The norm series outranks the trade passed in: 2020 gives 24 and 2021 gives 6 whatever tradeType
// is. In other series 13 is looked up as 5, and the remaining trades keep their number.
int dustTradeType(int normDBID, int tradeType)
{
    constexpr int kLandscape = 5, kRepair = 6, kOther = 13, kRail = 24;
    if (KPFDorvaUtils::is2020SeriesID(normDBID))
        return kRail;
    if (KPFDorvaUtils::is2021SeriesID(normDBID))
        return kRepair;
    return tradeType == kOther ? kLandscape : tradeType;
}

void setDustRatio(const WLXRecord& row, const WLXRecord& item, const WLXTable& ratios, int tradeType, double factor)
{
    const WLXRecord ratio =
        ratios.locate({{kDustControlTypeID, item.value(kDustControlTypeID)}, {pfnTradeType, tradeType}});
    // The factor applies only to rows whose base quantity may not be modified: a ratio of 50 with
    // factor 0.6 becomes 30, but stays 50 on a modifiable row. If the template has no ratio for
    // this type and trade, the row gets 100. The flag is read from the project row, so it must be
    // filled in before this call.
    row.setAsFloat(pfnCostRatio,
                   ratio ? ratio.asFloat(pfnCostRatio) * (row.asBoolean(kCanModifyBaseQuantity) ? 1 : factor) : 100);
}

} // namespace

void KPFDorvaUtils::getDBDustTbl(const QString& seriesLocation, const WLXModel& model, bool isTradeChange,
                                 int tradeType, const INormDBInfo* normDB)
{
    const QString name = dustTemplateName(model);
    if (!isBQEsti(model) || name.isEmpty())
        return;
    const WLXModel source = seriesModel(seriesLocation + name, normDB);
    const WLXTable items = source.findTable(ptnDustControl);
    const WLXTable ratios = source.findTable(ptnCostRatioMap);
    const WLXTable project = model.findTable(ptnDustControl);
    // All three tables are needed before a row is touched, so a missing template leaves the
    // project's existing rows as they are.
    if (!items || !ratios || !project)
        return;

    constexpr double kHefeiFactor = 0.6;
    const WLXPropTable option = model.findTable(ptnOption);
    const int type = dustTradeType(option.asInteger(pfnNormDBID), tradeType);
    const double factor =
        WLXPropTable(model.findTable(ptnOptionEx)).asString(pfnNormTradeName).contains("(合肥)") ? kHefeiFactor : 1;
    // A change of trade only refreshes the ratios of existing rows. If the project has no rows
    // yet, the table is built from the template even then, and the template's name is recorded
    // with it.
    if (isTradeChange && project.first()) {
        addDustControlForChangeTrade(items, ratios, project, type, factor);
    } else {
        addDustControlForNewJob(items, ratios, project, type, factor);
        option.setAsString("DustControlTplName", name);
    }
}

void KPFDorvaUtils::addDustControlForNewJob(const WLXTable& items, const WLXTable& ratios, const WLXTable& project,
                                            int tradeType, double factor)
{
    // Existing rows are dropped, including values edited in them; use
    // addDustControlForChangeTrade() to keep those.
    project.clear();
    for (const WLXRecord& item : items.records()) {
        const WLXRecord row = project.newRecord();
        if (const WLXRecord type = item.masterRecord(kDustControlTypeID))
            row.setValue(pfnDescription, type.value(pfnDescription));
        // Has to precede setDustRatio(), which reads kCanModifyBaseQuantity from the new row.
        for (const char* field : {"BaseQuantityRemark", kCanModifyBaseQuantity, "CalculationType", pfnUnit})
            row.setValue(field, item.value(field));
        const QString base = item.asString(pfnBaseQuantity);
        // The base quantity is an expression, and an empty one is stored as "0".
        row.setExpression(pfnBaseQuantity, base.isEmpty() ? "0" : base);
        setDustRatio(row, item, ratios, tradeType, factor);
        project.append(row);
    }
}

void KPFDorvaUtils::addDustControlForChangeTrade(const WLXTable& items, const WLXTable& ratios, const WLXTable& project,
                                                 int tradeType, double factor)
{
    // Rows are paired with template items by position, not by type, so both tables must be in the
    // same order. With 5 items and 3 rows, the first 3 items are used; surplus rows keep their
    // ratio. Nothing but the ratio changes.
    for (int i = 0; i < std::min(items.recordCount(), project.recordCount()); ++i)
        setDustRatio(project[i], items[i], ratios, tradeType, factor);
}

void KPFDorvaUtils::dealAdvancePayment(const QString& seriesLocation, const WLXModel& model, const INormDBInfo* normDB)
{
    // The wizard's option row leads to a dictionary entry whose description is used twice: as the
    // name of the file with the project types, and as the template name stored at the end.
    const WLXModel wizard = seriesModel(seriesLocation + "专款专项新建向导.WLX", normDB);
    const WLXRecord choice = wizard.findTable(ptnOption).first().masterRecord("AdvancePaymentDictID");
    if (!choice)
        return;
    const QString name = choice.asString(pfnDescription);
    const WLXTable newTypes = seriesModel(seriesLocation + name + ".WLX", normDB).findTable(ptnProjectType);
    if (!newTypes)
        return;

    // The payment's project type is set aside while the type table is replaced, so that it does
    // not point at a row being cleared. It is put back only if the new table has the same ID: a
    // payment with type 7 keeps 7 when the new types include it, and otherwise stays null.
    const WLXRecord payment = model.findTable(ptnAdvancePayment).locateEx("ProjectTypeID <> NULL");
    const int typeID = payment ? payment.asInteger(pfnProjectTypeID) : 0;
    if (payment)
        payment.setIsNull(pfnProjectTypeID);
    const WLXTable types = model.findTable(ptnProjectType);
    if (types) {
        types.clear();
        types.appendFrom(newTypes.records());
    }
    if (payment && types.findByID(typeID))
        payment.setAsInteger(pfnProjectTypeID, typeID);
    if (const WLXField templateName = KPFDorvaProject(model).option().findField("AdvancePaymentTplName"))
        templateName.setAsString(name);
}
