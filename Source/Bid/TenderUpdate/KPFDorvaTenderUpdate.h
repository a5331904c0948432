// The province's part in the update of a bid from a changed tender file: how records are keyed and compared, what
// happens after the update, and the page of the materials under evaluation in the report.
#pragma once

#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

// Compare handlers: the fields that the update takes from the tender, per table.

class KPFDorvaUpdateEBiddingBQCompareHandler : public KPFUpdateEBiddingBQCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingDayWorkCompareHandler : public KPFUpdateEBiddingDayWorkCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingProvisionalResourceCompareHandler
    : public KPFUpdateEBiddingProvisionalResourceCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingOverallServiceCostCompareHandler : public KPFUpdateEBiddingOverallServiceCostCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingOSMResCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingCBRMaterialForEvaluationCompareHandler
    : public KPFUpdateEBiddingMaterialForEvaluationCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

class KPFDorvaUpdateEBiddingMatchBidPartyEvaluationMaterialCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
    static void compareContent(const WLXRecord& record, KPFUpdateOwnerEBiddingFileService* service);
};

/// The 2021 new interface numbers the fee rows itself, so their sequence numbers are not the tender's to change.
class KPFDorvaUpdateEBiddingSummaryCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    explicit KPFDorvaUpdateEBiddingSummaryCompareHandler(IKPFBidProjectService* bid) : m_bid(bid) {}
    QStringList getCompareFieldNames() override;
    QStringList getCheckCompareFieldNames() override;

private:
    IKPFBidProjectService* m_bid;
};

// Match handlers of a unit project.

class KPFDorvaUpdateEBiddingBQMatchHandler : public KPFUpdateEBiddingBQMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
};

/// A day-work row is its description in its unit.
class KPFDorvaUpdateEbiddingDayWorkMatchHandler : public KPFUpdateEBiddingDayWorkMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPFDorvaUpdateEBiddingProvisionalResourceMatchHandler : public KPFUpdateEBiddingProvisionalResourceMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPFDorvaUpdateEBiddingOverallServiceCostMatchHandler : public KPFUpdateEBiddingOverallServiceCostMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

/// Owner-supplied materials; an expression of the tender reaches the result as its text or its value.
class KPFDorvaUpdateEBiddingOSMResMatchHandler : public KPFUpdateEBiddingDataMatchHandler
{
public:
    KPFDorvaUpdateEBiddingOSMResMatchHandler();
    QString getID() const override;
    void innerMatch() override;
    void compareContent(const WLXRecord& record) override;
    void fillToMatchResult(const WLXRecord& source, const WLXRecord& result, int modifyType) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

class KPFDorvaUpdateEbiddingCBRMaterialForEvaluationMatchHandler
    : public KPFUpdateEbiddingMaterialForEvaluationMatchHandler
{
public:
    void compareContent(const WLXRecord& record) override;
    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override;
};

/// The materials under the evaluation of both parties (需评审材料), which the host does not match itself.
class KPFDorvaUpdateEBiddingPartyEvaluationMaterialMatchHandler : public KPFUpdateEBiddingDataMatchHandler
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
class KPFDorvaUpdateEbiddingSummaryMatchHandler : public KPFUpdateEBiddingDataMatchHandler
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
class KPFDorvaCustomizeMatchListPlugin : public KPFDorvaBidHook<IKPFCustomizeMatchListPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doCustomizeMatchList(const QString& matchID, KPFUpdateEBiddingMatchHandlerList& handlers) override;
};

// After the update.

class KPFDorvaUpdateEBiddingPartyEvaluationMaterialDataHandler : public KPFUpdateEBiddingDataHandler
{
public:
    QString getItemTableName() const override;
};

class KPFDorvaUpdateEBiddingPartyEvaluationMaterialReportFiller : public KPFUpdateEBiddingReportFiller
{
public:
    QString pageName() const override;
    WLXTable sourceTable() const override;
    KPFReportColumns fieldList() const override;
    KPFReportColumns tenderOnlyFieldList() const override;
    void rowLink(const WLXRecord& row, const WLXRecord& source, const QString& text) override;
};

class KPFDorvaCustomizeCompareFieldsPlugin : public KPFDorvaBidHook<IKPFCustomizeCompareFieldsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doCustomizeCompareFields(QStringList& fields, const WLXRecord& record, bool fixesRates) override;
    void doCustomizeCheckCompareFields(QStringList& /*fields*/, const WLXRecord& /*record*/) override {}
};

/// The owner's new tender invalidates the control prices that were imported for the old one.
class KPFDorvaAfterUpdateProjectPlugin : public KPFDorvaBidHook<IKPFAfterUpdateProjectPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterUpdateProject(const WLXModel& project, const WLXModel&, IKPFService*, int) override;
};

class KPFDorvaAfterUpdateSingleEBiddingPlugin : public KPFDorvaBidHook<IKPFAfterUpdateSingleEBiddingPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterUpdateSingleEBidding(const QString& matchID, IKPFJobService* job, KPFEBiddingService* ebidding,
                                     const WLXModel& matchModel) override;
};

class KPFDorvaAfterFillReportPlugin : public KPFDorvaBidHook<IKPFAfterFillReportPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterFillReport(const QString& matchID, const WLXModel& a, const WLXModel& b, KPFUpdateReportPage*,
                           int count) override;
    void doAfterFillReportModel(const QString& matchID, const WLXModel& a, const WLXModel& b, KPFUpdateReportPage*,
                                int count) override;
};

class KPFDorvaBiddingUpDateFinishTipsPlugin : public KPFDorvaBidHook<IKPFBiddingUpDateFinishTipsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doBiddingUpDateFinishTips(QString& tip, IKPFBidService*) override;
};

// The update's own plug-in: the project information of the bid level and the report's columns.

class KPFDorvaCustomizeReportFieldsPlugin : public IKPFCustomizeReportFieldsPlugin
{
public:
    void doCustomizeReportFields(KPFReportColumns& columns, const QString& table, bool isPrinted,
                                 const WLXTable&) override;
};

class KPFDorvaAfterInitMatchDataPlugin : public KPFDorvaBidHook<IKPFAfterInitMatchDataPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterInitMatchData(const QString& matchID, const WLXModel& source, const WLXModel& target, int) override;
};

class KPFDorvaUpdateOwnerEBiddingFileServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFUpdateOwnerEBiddingFileServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
