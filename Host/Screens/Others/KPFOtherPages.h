#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

/// The kinds of other items. Each has a page of its own; the list of other items shows them all.
enum class OtherItemType { ProvisionalAmount = 1, SpecialistWorks = 2, OverallService = 3, VisaAndClaims = 5 };

/// A list of other items, of one kind or of all. Amounts are entered, or a base times a ratio.
class KPFOtherItemGridFrame : public KPFGridFrame
{
    Q_OBJECT

public:
    /// No kind: every line of the other items, day work included.
    explicit KPFOtherItemGridFrame(std::optional<OtherItemType> type = {}) : m_type(type) {}

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("OtherItems.WLF"); }
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void updateActions() override;

private:
    /// A new line of the kind (none: day work) after the row, or after the last of its kind.
    void insertOfKind(std::optional<OtherItemType> type, const WLXRecord& after);

    const std::optional<OtherItemType> m_type;
};

/// Work paid by the day: labour, materials and machines with quantity and rate.
class KPFDayWorkGridFrame : public KPFGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("DayWork.WLF"); }
    void createActions(IZKRActionContainer* actions) override;
    IZKRToolBar* createToolBar() override;
    void updateActions() override;
};

/// The other-items page: the list, then a page for each kind and for day-work.
class KPFOtherGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};
