// Under a BQ item whose quantity is 0 nothing may be consumed, so its norm items' expressions are wrapped as "(…)*0"
// until the quantity comes back. New items also get their trade here, and cost conditions reach the options.

#include "Source/ProjectHooks/Triggers/KPFDorvaTriggers.h"

#include <QRegularExpression>

namespace {

using Utils = KPFDorvaUtils;

const QLatin1String kZeroFactor(")*0");

/// "(2)+(3)*0" is not: its first bracket closes too early.
bool isWrapped(const QString& text)
{
    if (!text.startsWith('(') || !text.endsWith(kZeroFactor))
        return false;
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i == text.size() - kZeroFactor.size();
    }
    return false;
}

void setWrapped(const WLXField& quantity, const QString& text)
{
    quantity.setExpression('(' + text + kZeroFactor);
}

void unwrap(const WLXField& quantity)
{
    if (const QString text = quantity.expression(); isWrapped(text))
        quantity.setExpression(text.mid(1).chopped(kZeroFactor.size()));
}

const char* parentLink(const WLXRecord& item)
{
    return sameText(item.table().nameSpace(), QLatin1String(CFBFX)) ? pfnBQItemID : pfnMeasureItemID;
}

bool isReplayed(const WLXRecord& record)
{
    return record.model().doCommandMode();
}

class KPFDorvaAfterRecordInsertEvent : public KPFDorvaJobHook<WLXAfterInsertRecordImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void afterInsertRecord(WLXRecord& record) override
    {
        if (!isReplayed(record) && !isBeingImported(m_job) && !Utils::is2006SeriesID(m_job))
            Utils::changeRecordTradeSummaryID(useAttachingNormItem(record), m_job->model());
    }

private:
    static WLXRecord useAttachingNormItem(const WLXRecord& record)
    {
        const bool isCouple = record.isSelfName(ptnBQNormItemCouple) || record.isSelfName(ptnMeasureNormItemCouple);
        return isCouple ? record.masterRecord(pfnAttachingNormItemID) : record;
    }
};

class KPFDorvaJobAfterBQQuantityUpdateTrigger : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord item = field.record();
        if (isReplayed(item) || item.asBoolean(pfnIsPreDeleted))
            return;
        const bool isZero = sameValue(field.asFloat(), 0);
        for (const WLXRecord& normItem : item.table().sibling(ptnNormItem).locateAll(parentLink(item), item.id())) {
            const WLXField quantity = normItem.field(pfnQuantityExpr);
            if (!isZero)
                unwrap(quantity);
            else if (!quantity.dataIsNull() && !isWrapped(quantity.expression()))
                setWrapped(quantity, quantity.expression());
        }
    }
};

class KPFDorvaJobAfterNormQuantityUpdateTrigger : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord parent = field.record().masterRecord(parentLink(field.record()));
        if (isReplayed(field.record()) || !parent || !sameValue(parent.asFloat(pfnQuantity), 0))
            return;
        QString text = field.expression();
        const int firstZero = text.indexOf(kZeroFactor);
        // The user has typed on after the wrapping, which moves to the end again.
        if (firstZero >= 0 && firstZero != text.indexOf(")*0.") && !text.endsWith(kZeroFactor))
            setWrapped(field, text.replace(QRegularExpression(R"(\)\*0(?![.0-9]))"), ")"));
        else if (!sameValue(field.asFloat(), 0))
            setWrapped(field, text);
    }
};

class KPFDorvaAfterNormRecordInsertEvent : public WLXAfterInsertRecordImpl
{
public:
    void afterInsertRecord(WLXRecord& normItem) override
    {
        const WLXRecord parent = normItem.masterRecord(parentLink(normItem));
        if (isReplayed(normItem) || !parent)
            return;
        if (sameValue(parent.asFloat(pfnQuantityExpr), 0)) {
            const WLXField quantity = normItem.field(pfnQuantityExpr);
            if (quantity.dataIsNull())
                return;
            if (!sameValue(quantity.asFloat(), 0))
                setWrapped(quantity, quantity.expression());
        }
        if (Utils::is2006SeriesID(normItem.model()))
            Utils::setNormItemOverHighFilterType(normItem);
    }
};

class KPFDorvaAfterNormDBIDUpdateEvent : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool) override { Utils::setNormItemOverHighFilterType(field.record()); }
};

class KPFDorvaAfterPreDeletedQuantityExprUpdateTrigger : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool) override
    {
        if (!isReplayed(field.record()))
            unwrap(field.record().field(pfnQuantityExpr));
    }
};

class KPFDorvaJobCostConditionsUpdateTrigger : public WLXAfterUpdateFieldImpl
{
public:
    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord condition = field.record();
        if (isReplayed(condition) || !Utils::is2006SeriesID(condition.model()))
            return;
        const WLXPropTable option = condition.model().findTable(ptnOption);
        const QString dictionary = condition.asString(pfnTableName);
        WLXField mirror;
        if (sameText(dictionary, ptnRatepayingSiteDict))
            mirror = option.findField("TaxArea");
        else if (sameText(dictionary, ptnProjectTypeDict))
            mirror = option.findField(pfnProjectType);
        if (mirror)
            mirror.setAsInteger(strToInt(field.asString()));
    }
};

} // namespace

void attachItemTriggers(WLXTriggerSet& triggers, IKPFJobService* job)
{
    auto& recordInsert = triggers.make<KPFDorvaAfterRecordInsertEvent>(job);
    if (Utils::isBQEsti(job->model())) {
        auto& bqQuantity = triggers.make<KPFDorvaJobAfterBQQuantityUpdateTrigger>();
        for (const char* table : {ptnFBFXBQItem, ptnCSXMMeasureItem}) {
            triggers.afterInsert(table, recordInsert);
            triggers.afterUpdate(table, pfnQuantity, bqQuantity);
        }
        auto& normQuantity = triggers.make<KPFDorvaJobAfterNormQuantityUpdateTrigger>();
        auto& preDeleted = triggers.make<KPFDorvaAfterPreDeletedQuantityExprUpdateTrigger>();
        auto& normInsert = triggers.make<KPFDorvaAfterNormRecordInsertEvent>();
        for (const char* table : {ptnFBFXNormItem, ptnCSXMNormItem}) {
            triggers.afterUpdate(table, pfnQuantityExpr, normQuantity);
            triggers.afterUpdate(table, pfnPreDeletedQuantityExpr, preDeleted);
            triggers.afterInsert(table, normInsert);
        }
        triggers.afterUpdate(ptnFBFXNormItem, pfnDBID, triggers.make<KPFDorvaAfterNormDBIDUpdateEvent>());
    }
    for (const char* table : {ptnFBFXNormItem, ptnCSXMNormItem, ptnBQNormItemCouple, ptnMeasureNormItemCouple})
        triggers.afterInsert(table, recordInsert);
    triggers.afterUpdate(ptnCostConditions, pfnContent, triggers.make<KPFDorvaJobCostConditionsUpdateTrigger>());
}
