// Pages that stand below the grid of items and follow its current row.
#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

/// The name by which a quantity expression takes the total of the item's quantity details.
inline constexpr char CGCLMXHJMacro[] = "GCLMXHJ";

/// The features and work scope of the current BQ item, or of the one that the current norm item stands under.
class KPFBQSpecAndWorkScopeFrame : public KPFGridFrame
{
    Q_OBJECT
protected:
    virtual WLXTable itemTable() const;

    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("SpecAndWorkScope.WLF"); }
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }
};

class KPFMeasureSpecAndWordScopeFrame : public KPFBQSpecAndWorkScopeFrame
{
protected:
    WLXTable itemTable() const override;
};

/// The lines of calculation that the current item's quantity is the total of.
class KPFQuantityDetailFrame : public KPFGridFrame
{
    Q_OBJECT
public:
    /// Empty for a row that has no quantity.
    static WLXTable detailTableOf(const WLXRecord& item);

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("QuantityDetail.WLF"); }
    void createActions(IZKRActionContainer* actions) override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    void updateActions() override;
    void innerDoMasterRecordChange(const WLXRecord&) override { recreateViews(); }

private:
    void addLine();
};
