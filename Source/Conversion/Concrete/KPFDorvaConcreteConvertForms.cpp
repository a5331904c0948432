/*
 * Fits the common conversion grid and form to concrete. The event handler fills the drop-down with
 * the concretes listed for the item's norm database and checks what is typed in. The grid frame
 * decides which items and details are offered and which setting file is used, and hands its
 * temporary model to the execute controller when the conversion is run.
 */
#include "Source/Conversion/Concrete/KPFDorvaConcreteConvertForms.h"

#include "Source/Conversion/Concrete/KPFDorvaConcreteConvHandlers.h"

namespace {

QString listsNormDBOf(const WLXRecord& normItem)
{
    return listsNormDB(normItem.asString(pfnDBID));
}

} // namespace

void KPFDorva18BaseConcreteConvGridEventHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                                   QStringList& values, bool&)
{
    if (!hasCaption(cell, "混凝土材料") || !cell.isField(kMortarDictID))
        return;
    items.clear();
    values.clear();
    // Descriptions and dictionary IDs are appended in pairs, so that the same index in both lists
    // means the same concrete. The database comes from the norm item above the detail.
    for (const WLXRecord& concrete :
         m_dictionary.createRecordList(listsNormDBOf(cell.record.masterRecord(pfnNormItemID)))) {
        items << concrete.asString(pfnDescription);
        values << concrete.asString(kMortarDictID);
    }
}

void KPFDorva18BaseConcreteConvGridEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept,
                                                                 bool& handled)
{
    // An entry for which no dictionary row is found is not judged here, and both flags keep their
    // values.
    const WLXRecord named = enteredDictionaryRow(cell, value, pfnDescription);
    if (!named || named.asString(pfnDBID).contains(cell.record.masterRecord(pfnNormItemID).asString(pfnDBID)))
        return;
    TXRBMessageBox::tip(QString("[%1]不在列表").arg(value.toString()));
    accept = false;
    handled = true;
}

QString KPFDorva18BaseConcreteConvGridFrame::getGridSettingFileName()
{
    return regionSettingFile(isBQPriced() ? "Conv/Concrete/ConcreteConv.WLF" : "Conv/Concrete/NormConcreteConv.WLF");
}

std::unique_ptr<ZKRGridEventHandler> KPFDorva18BaseConcreteConvGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorva18BaseConcreteConvGridEventHandler>(*this);
}

/// The maintenance book alone restricts the conversion to listed items.
bool KPFDorva18BaseConcreteConvGridFrame::notNeedConv(const WLXRecord& normItem) const
{
    // The code is trimmed because a stray space around it would make a listed item look unlisted
    // and shut it out of the conversion.
    return normItem.asInteger(pfnDBID) == NormDB::Maintenance2022 &&
           !isListed("NomrDict", normItem.asString(pfnCode).trimmed());
}

WLXRecordList KPFDorva18BaseConcreteConvGridFrame::getConvLMMRecord(const WLXRecord& normItem) const
{
    const int normDBID = normItem.asInteger(pfnDBID);
    const bool pricesCommercialConcrete = KPFDorvaUtils::is2020SeriesID(normDBID) ||
                                          KPFDorvaUtils::is2021SeriesID(normDBID) ||
                                          KPFDorvaUtils::is2022SeriesID(normDBID);
    // The lambda refers to local variables, so findMixes may call it only while it is running and
    // must not keep it.
    const auto isInDictionary = [&](const char* dictionary, const QString& code) {
        return bool(findListedFor(workTable(dictionary), code, normDBID));
    };
    // isMixerWaived is asked only for books outside the 2020, 2021 and 2022 series; for those
    // three the last argument is false in any case.
    return findMixes(normItem, isInDictionary, !pricesCommercialConcrete && !isMixerWaived(normItem));
}

QString KPFDorva18BaseConcreteConvGridFrame::firstTargetCondition(const WLXRecord& normItem) const
{
    // This is the same condition that fills the drop-down, so both draw on the same set of
    // concretes.
    return listsNormDBOf(normItem);
}

void KPFDorva18BaseConcreteConvGridFrame::executeHS(KPFProgressScope& progress)
{
    KPFDorva18ConcreteConvExecuteController(progress, job()).initAndExecuteConv(getTempModel());
}

QString KPFDorva18BaseConcreteConvForm::explanation() const
{
    // The figures here are only text. The calculation takes its own from the concrete handlers
    // (0.18 and 0.063, for rail 0.8 and 0.052), so a changed rate has to be entered in both
    // places.
    return "说明：\n"
           "1、装饰定额：定额中所列砼均为现拌砼，若实际使用商品砼，每m3混凝土人工扣减0.18工日，机械扣减0.063台班。\n"
           "2、轨道定额：本节中砼系商品混凝土，如设计要求不同时可以换算。采用现场搅拌砼，在预拌砼的基础上增加0.8工日/"
           "m3；砼搅拌机400L增加0.052台班/m3。\n"
           "3、房屋修缮定额：定额中使用的砼除另有注明外均按非泵送商品砼编制，若实际使用现拌砼，每m3砼人工增加0."
           "18工日，机械增加0.063台班。\n"
           "4、市政养护定额：定额中使用的砼除另有说明外均按商品砼编制，如实际使用现拌砼，每m3砼人工增加0."
           "18工日，双锥反转出料砼搅拌机350L增加0.063台班。";
}

void KPFDorva18BaseConcreteConvForm::initUI()
{
    KPFDorvaConvForm::initUI();
    resize(1050, 600);
    // The size is frozen as it stands at this point, so resize() has to come first, and both must
    // follow the setup by the base class.
    setFixedSize(size());
}
