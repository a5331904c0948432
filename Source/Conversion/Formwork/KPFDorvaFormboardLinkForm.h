#pragma once

#include "Host/Screens/Conversion/KPFFormboardLinkForm.h"

/// Shows the chart of usual formwork contents.
class KPFOpenImage : public QDialog
{
public:
    explicit KPFOpenImage(QWidget* parent);
};

/// The formwork link of the 2018 family. Each formwork goes to the BQ item of its own standard code, which is created
/// when the bill lacks it.
class KPFDorvaFormboardLinkForm : public KPFFormboardLinkForm
{
public:
    using KPFFormboardLinkForm::KPFFormboardLinkForm;

    static bool execute(IZKRUIService* uiService, IKPFJobService* job, QWidget* parent)
    {
        return KPFDorvaFormboardLinkForm(*job, parent, uiService).showModal();
    }

protected:
    void initUI() override;
    void updateLocations(bool isTypeChanged) override;
    bool checkAccept() override;

private:
    void onOpenHLB();
    bool isBill() const { return m_job.fileKind() == FileKind::BillOfQuantities; }
    WLXRecord locationHolding(const WLXRecord& link) const;
    void refillLocationTexts() const;
    void fillLocationTextsByDefaultCode() const;

    bool matchLocationsByCode();
    WLXRecord findLocation(const QString& code) const;
    void createLocations(const WLXRecordList& rows) const;
    WLXRecord findOrCreateBQItem(const WLXValue& titleID, const QString& code) const;

    KPFOpenImage* m_chart = nullptr;
};
