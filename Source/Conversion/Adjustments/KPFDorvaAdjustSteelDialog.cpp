/*
 * Takes the actual quantities of steel that the user enters in a grid and turns each flagged row
 * into a norm item of the project. The grid works on the job's own table: initialize resets it,
 * the event handler keeps a row's flag in step with the entered quantity, and the flags decide
 * which rows become items. Accepting the dialog asks first, then removes the earlier adjustment
 * items and adds the new ones under one title.
 */
#include "Source/Conversion/Adjustments/KPFDorvaAdjustSteelDialog.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QBoxLayout>

namespace {

constexpr char kSteelTable[] = "SteelBarDeltaNorm";
constexpr char kActualQuantity[] = "ActualQuantity";
constexpr char kFlag[] = "Flag";

class KPFDorvaAdjustSteelGridEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        // The flag follows the number on each edit, so a row that is set back to 0 loses its flag
        // and yields no item.
        if (cell.isField(kActualQuantity))
            cell.record.setAsBoolean(
                kFlag, !sameValue(strToFloat(KPFStrUtils::getEnglishString(value.toString()).trimmed()), 0));
    }
};

WLXRecord adjustmentTitle(const WLXTable& titles)
{
    // With a single title the items go straight under it. The caller tests the result, because
    // there may be no title at all.
    if (titles.recordCount() <= 1)
        return titles.first();
    const WLXFieldValues values{{pfnCode, "0114"}, {pfnDescription, "钢筋、铁件增减调整表"}};
    if (const WLXRecord existing = titles.locate(values))
        return existing;
    // The parent is read before the new title is appended, as the last record would then be the
    // new title itself. The new title becomes a sibling of the one that was last.
    const WLXValue parent = titles[titles.recordCount() - 1].value(pfnPID);
    const WLXRecord title = titles.appendNew(values);
    title.setValue(pfnPID, parent);
    return title;
}

} // namespace

void KPFDorvaAdjustTheSteelGridFrame::prepareSteelAdjustTitle() const
{
    WLXUpdateGuard update(model());
    // The old items go even when no row is flagged, so accepting an empty grid just removes the
    // adjustment.
    model().batchRemoveRecord(
        model().table(ptnFBFXNormItem).createRecordList("Code in ['14-001','14-002','14-003','14-004','14-005']"));
    if (const WLXRecord title = adjustmentTitle(model().table(ptnFBFXNormItemTitle)))
        addSteelAdjustNormItems(title);
    update.commit();
}

void KPFDorvaAdjustTheSteelGridFrame::initialize()
{
    ZKRGridFrame::initialize();
    setFrameShape(StyledPanel);
    model().executeSQL("update SteelBarDeltaNorm set ActualQuantity=0,Flag=false");
}

std::vector<WLXView> KPFDorvaAdjustTheSteelGridFrame::createViews()
{
    return {model().table(kSteelTable).createView()};
}

QString KPFDorvaAdjustTheSteelGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(getJobService()->context()) + "job\\AdjustTheSteel.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaAdjustTheSteelGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaAdjustSteelGridEventHandler>();
}

void KPFDorvaAdjustTheSteelGridFrame::addSteelAdjustNormItems(const WLXRecord& title) const
{
    for (const WLXRecord& row : model().table(kSteelTable).createRecordList(kFlag)) {
        const WLXRecord item = model().table(ptnFBFXNormItem).appendNew({{pfnNormItemTitleID, title.id()}});
        getJobService()->service<IKPFNormItemSmartInput>().fillByCode(item, row.asString("NormItemCode"));
        // The row names its fixed quantity as "Table.Name"; an item knows it by the name alone.
        const QString fixed = row.expression("FixedQuantity").trimmed();
        // A quantity of 10, a rate of 2 and the fixed quantity "T.A" give "10 * (1+2/100) - A".
        // Without a dot indexOf returns -1, so mid starts at 0 and keeps the whole name.
        item.setExpression(pfnQuantityExpr,
                           QString("%1 * (1+%2/100) - %3")
                               .arg(floatToStr(row.asFloat(kActualQuantity)), floatToStr(row.asFloat("AttritionRate")),
                                    fixed.mid(fixed.indexOf('.') + 1)));
    }
}

KPFDorvaAdjustSteelDialog::KPFDorvaAdjustSteelDialog(QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_grid(new KPFDorvaAdjustTheSteelGridFrame)
{
    m_grid->init(this, uiService, fnJob, "AdjustTheSteelGridFrame");
    mainLayout()->addWidget(m_grid);
    resize(693, 355);
    setFixedSize(size());
    setWindowTitle("钢筋调整");
}

void KPFDorvaAdjustSteelDialog::accept()
{
    // Any answer but yes leaves the norm items as they are, and the dialog closes all the same.
    if (confirm("该功能将清除原来的钢筋调整子目，是否继续？") == kAnswerYes)
        m_grid->prepareSteelAdjustTitle();
    ZKRDialog::accept();
}
