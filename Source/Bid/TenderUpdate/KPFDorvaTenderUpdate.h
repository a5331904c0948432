// The province's part in the update of a bid from a changed tender file: how records are keyed and compared, what
// happens after the update, and the page of the materials under evaluation in the report.
#pragma once

#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

// Compare handlers: the fields that the update takes from the tender, per table.

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingBQCompareHandler : public KPFUpdateEBiddingBQCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingDayWorkCompareHandler : public KPFUpdateEBiddingDayWorkCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingProvisionalResourceCompareHandler
    : public KPFUpdateEBiddingProvisionalResourceCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingOverallServiceCostCompareHandler
    : public KPFUpdateEBiddingOverallServiceCostCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingOSMResCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingCBRMaterialForEvaluationCompareHandler
    : public KPFUpdateEBiddingMaterialForEvaluationCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler
    : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
    static void compareContent(const WLXRecord& record, KPFUpdateOwnerEBiddingFileService* service);
};

/// The 2021 new interface numbers the fee rows itself, so their sequence numbers are not the tender's to change.
class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingSummaryCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    explicit KPFDorvaUpdateEBiddingSummaryCompareHandler(IKPFBidProjectService* bid) : m_bid(bid) {}
    QStringList getCompareFieldNames() override;
    QStringList getCheckCompareFieldNames() override;

private:
    IKPFBidProjectService* m_bid;
};

// Match handlers of a unit project.

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingBQMatchHandler : public KPFUpdateEBiddingBQMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
};

/// A day-work row is its description in its unit.
class KPF_DORVA_EXPORT KPFDorvaUpdateEbiddingDayWorkMatchHandler : public KPFUpdateEBiddingDayWorkMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingProvisionalResourceMatchHandler
    : public KPFUpdateEBiddingProvisionalResourceMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingOverallServiceCostMatchHandler
    : public KPFUpdateEBiddingOverallServiceCostMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

/// Owner-supplied materials; an expression of the tender reaches the result as its text or its value.
class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingOSMResMatchHandler : public KPFUpdateEBiddingDataMatchHandler
{
public:
    KPFDorvaUpdateEBiddingOSMResMatchHandler();
    QString getID() const override;
    void innerMatch() override;
    void compareContent(const WLXRecord& record) override;
    void fillToMatchResult(const WLXRecord& source, const WLXRecord& result, int modifyType) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEbiddingCBRMaterialForEvaluationMatchHandler
    : public KPFUpdateEbiddingMaterialForEvaluationMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

/// The materials under the evaluation of both parties (需评审材料), which the host does not match itself.
class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler
    : public KPFUpdateEBiddingDataMatchHandler
{
public:
    KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler();
    QString getID() const override;
    void innerMatch() override;
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
    virtual WLXRecordList buildKPFRecordList();
    virtual WLXTable getResultTbl();

    /// Codes are typed by hand here, so blanks around them do not make another material.
    static QString queryPartyEvaluationMaterialKeyRule1(const WLXRecord& record);
};

/// The fee summary, matched against the law-fee and tax rows of the tender by fee type.
class KPF_DORVA_EXPORT KPFDorvaUpdateEbiddingSummaryMatchHandler : public KPFUpdateEBiddingDataMatchHandler
{
public:
    explicit KPFDorvaUpdateEbiddingSummaryMatchHandler(IKPFBidService* bid);
    ~KPFDorvaUpdateEbiddingSummaryMatchHandler() override;
    QString getID() const override;
    void innerMatch() override;
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
    virtual WLXRecordList buildKPFRecordList();
    virtual QString querySummaryKeyRule1(const WLXRecord& record);

private:
    IKPFBidService* m_bid;
};

/// Puts the province's match handlers in place of the host's for a unit project.
class KPF_DORVA_EXPORT KPFDorvaCustomizeMatchListPlugin : public KPFDorvaBidHook<IKPFCustomizeMatchListPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doCustomizeMatchList(const QString& matchID, KPFUpdateEBiddingMatchHandlerList& handlers) override;
};

// After the update.

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingPartyEvaluationMaterialDataHandler : public KPFUpdateEBiddingDataHandler
{
public:
    QString getItemTableName() const override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller : public KPFUpdateEBiddingReportFiller
{
public:
    QString pageName() const override;
    WLXTable sourceTable() const override;
    KPFReportColumns fieldList() const override;
    KPFReportColumns tenderOnlyFieldList() const override;
    void rowLink(const WLXRecord& row, const WLXRecord& source, const QString& text) override;
};

class KPF_DORVA_EXPORT KPFDorvaCustomizeCompareFieldsPlugin : public KPFDorvaBidHook<IKPFCustomizeCompareFieldsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doCustomizeCompareFields(QStringList& fields, const WLXRecord& record, bool fixesRates) override;
    void doCustomizeCheckCompareFields(QStringList& /*fields*/, const WLXRecord& /*record*/) override {}
};

/// The owner's new tender invalidates the control prices that were imported for the old one.
class KPF_DORVA_EXPORT KPFDorvaAfterUpdateProjectPlugin : public KPFDorvaBidHook<IKPFAfterUpdateProjectPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterUpdateProject(const WLXModel& project, const WLXModel&, IKPFService*, int) override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterUpdateSingleEBiddingPlugin
    : public KPFDorvaBidHook<IKPFAfterUpdateSingleEBiddingPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterUpdateSingleEBidding(const QString& matchID, IKPFJobService* job, KPFEBiddingService* ebidding,
                                     const WLXModel& matchModel) override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterFillReportPlugin : public KPFDorvaBidHook<IKPFAfterFillReportPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterFillReport(const QString& matchID, const WLXModel& a, const WLXModel& b, KPFUpdateReportPage*,
                           int count) override;
    void doAfterFillReportModel(const QString& matchID, const WLXModel& a, const WLXModel& b, KPFUpdateReportPage*,
                                int count) override;
};

class KPF_DORVA_EXPORT KPFDorvaBiddingUpDateFinishTipsPlugin : public KPFDorvaBidHook<IKPFBiddingUpDateFinishTipsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doBiddingUpDateFinishTips(QString& tip, IKPFBidService*) override;
};

// The update's own plug-in: the project information of the bid level and the report's columns.

class KPF_DORVA_EXPORT KPFDorvaCustomizeReportFieldsPlugin : public IKPFCustomizeReportFieldsPlugin
{
public:
    void doCustomizeReportFields(KPFReportColumns& columns, const QString& table, bool isPrinted,
                                 const WLXTable&) override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterInitMatchDataPlugin : public KPFDorvaBidHook<IKPFAfterInitMatchDataPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterInitMatchData(const QString& matchID, const WLXModel& source, const WLXModel& target, int) override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateOwnerEBiddingFileServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFUpdateOwnerEBiddingFileServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
