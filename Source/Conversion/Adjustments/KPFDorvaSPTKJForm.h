#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

/// A copy of the project's deduction table, with each row's quantity worked out anew.
class KPFDorvaSPTKJGridFrame : public KPFGridFrame
{
public:
    explicit KPFDorvaSPTKJGridFrame(IKPFJobService& job);

    void showPumped(bool isPumped);
    void saveFactors() const;

protected:
    std::vector<WLXView> createViews() override { return {m_rows.createView(m_isPumped ? "IsPumped" : "!IsPumped")}; }
    QString getGridSettingFileName() override;

private:
    IKPFJobService& m_job;
    const WLXTable m_saved;
    const WLXTable m_rows;
    bool m_isPumped = true;
};

/// What is deducted when commercial concrete (商品砼扣减, "SPTKJ") takes the place of concrete mixed on site.
class KPFDorvaSPTKJForm : public ZKRDialog
{
public:
    static bool execute(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job);

    void accept() override;

private:
    KPFDorvaSPTKJForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService& job);

    void onExportExcel();

    KPFDorvaSPTKJGridFrame* const m_grid;
};
