#pragma once

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QHash>

class QTemporaryDir;

/// Writes the filing file of a 2006-series bid under business tax. The cost authority wants it priced with the filing
/// versions of the unit-price templates and of the 2013 labour-adjustment fee files, which the bid itself need not
/// use: so the file is written from a copy of the bid that gets those templates, and the user's bid stays as it was.
class KPF_DORVA_EXPORT KPFDorvaBAEBiddingFileGenerateService : public KPFEBiddingFileGenerateService
{
public:
    explicit KPFDorvaBAEBiddingFileGenerateService(IKPFBidService* bid);
    ~KPFDorvaBAEBiddingFileGenerateService() override;

    /// Once preparing has begun, the copy is closed and deleted and the bid's own project is back on every way out.
    QString execute(IZKRUIService* uiService, QWidget* parent, const KPFEBidCompletion& complete) override;

    bool isApplicable() const;
    void prepareTempProject();
    /// Null when the copy does not open.
    IKPFBidService* openTempProject(const QString& path);
    void replaceUnitTemplates(IKPFBidService& copy);
    static bool needsFilingTemplates(const IKPFJobService* job);
    /// A bid node or unit option of a project that came up from an old version already filed; a missing row is not.
    static bool wasFiledBefore(const WLXRecord& row);
    void finishTempProject();

private:
    /// Told once, after the file was written, when some or all of it kept the bid's own templates.
    void warnIfFellBack() const;

    IKPFBidService* m_bid;
    std::unique_ptr<IKPFBidService> m_tempProject;
    std::unique_ptr<QTemporaryDir> m_tempFolder;
    bool m_fellBack = false;
};

/// Puts the filing templates into one unit project; the caller holds the transaction that undoes a failure.
class KPF_DORVA_EXPORT KPFDorvaBAEbidingReplaceTempletSerive
{
public:
    explicit KPFDorvaBAEbidingReplaceTempletSerive(IKPFJobService* job);
    virtual ~KPFDorvaBAEbidingReplaceTempletSerive() = default;

    void replaceTemplet();
    void replaceUnitPriceTemplates();
    void replaceLabourAdjustFeeFiles();

private:
    QString translated(const QString& path) const;

    IKPFJobService* m_job;
    WLXPropTable m_option;
    QString m_templateRoot;
    QHash<int, double> m_templateRatios;
    QHash<int, double> m_summaryRatios;
    int m_jobTemplateType;
};
