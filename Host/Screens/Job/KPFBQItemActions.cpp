// The sub-item works grid's clipboard and its less frequent commands.
#include "Host/Features/Items/KPFHistoryReuse.h"
#include "Host/Features/Items/KPFJobClipboard.h"
#include "Host/Features/Items/KPFTitleService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Screens/Conversion/KPFFormboardLinkForm.h"
#include "Host/Screens/Conversion/KPFNormStdConvForm.h"
#include "Host/Screens/Conversion/KPFResBatchConvForm.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFBQItemCodeForms.h"
#include "Host/Screens/Job/KPFMoveNormForm.h"
#include "Host/Screens/Job/KPFNewNormItemForm.h"
#include "Host/Screens/Job/KPFSteelBarLinkForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Options/KPFOptionForm.h"
#include "Host/UI/ZKRFrameExtension.h"

namespace {

constexpr char actOptions[] = "Options";
constexpr char actResBatchConv[] = "ResBatchConv";
constexpr char actNormStdConv[] = "NormStdConv";
constexpr char actSettleTitles[] = "SettleTitles";
constexpr char actReuseHistory[] = "ReuseHistory";
constexpr char actNewNormItem[] = "NewNormItem";
constexpr char actReplaceBQItem[] = "ReplaceBQItem";

/// The first code of the pattern that no row of the table has.
QString freeCode(const WLXTable& table, const QString& pattern)
{
    // Numbers are padded to at least three digits, so the pattern 补充主材%1 is tried as 补充主材001,
    // 补充主材002 and so on. With 001 and 003 taken, the result is 002: gaps are filled before the
    // sequence grows. Past 999 the number simply gets a fourth digit.
    for (int number = 1;; ++number) {
        if (const QString code = pattern.arg(number, 3, 10, QChar('0')); !table.locate(pfnCode, code))
            return code;
    }
}

} // namespace

// Registers the commands by name; placeItemActions later puts buttons and menu entries on the
// ribbon under the same names, and updateItemActions finds them by name to switch them on and off.
void KPFBQGridFrame::createItemActions(IZKRActionContainer* actions)
{
    // The clipboard has to exist before the extension can customize it, and before pasteParent
    // asks it for its source table. A frame without a ZKRGridFrameExtension keeps the clipboard as
    // it was created.
    m_clipboard = std::make_unique<IKPFClipboard>();
    if (auto* extension = qobject_cast<ZKRGridFrameExtension*>(getFrameExtension()))
        extension->customizeClipboard(m_clipboard.get());
    actions->add(actCut, "剪切")->setWork(this, &KPFBQGridFrame::cutSelection);
    actions->add(actCopy, "复制")->setWork(this, &KPFBQGridFrame::copySelection);
    actions->add(actPaste, "粘贴")->setWork(this, &KPFBQGridFrame::pasteClipboard);

    // This action, the query one and the import one get no work of their own: they are the heads
    // of menus whose entries placeItemActions adds.
    actions->add(actBQOther, "其他", ":/HostIcons/Other.png");
    actions->add(actBQQuery, "查询", ":/HostIcons/InsertNormItem.png");
    actions->add(actQueryBQGuide, "查询清单指引")->setWork(this, [this] { showQueryNormForm(true); });
    actions->add(actBQImport, "导入", ":/HostIcons/Import.png");
    actions->add(actImportUnitProject, "导入单位工程")->setWork(this, [this] {
        importChosenProjectFile(*getJobService(), this);
    });
    actions->add(actSettleTitles, "整理分部")->setWork(this, [this] {
        if (confirm("现有分部将按章节重新生成，是否继续？") == kAnswerYes)
            getJobService()->service<IKPFTitleService>().settleTitles();
    });
    // These commands need BQ items, so a project priced by norm items alone doesn't register them.
    // Code that looks them up by name has to cope with their absence, as updateItemActions does.
    if (isBQPriced()) {
        actions->add(actReuseHistory, "复用历史工程")->setWork(this, &KPFBQGridFrame::reuseHistory);
        actions->add(actMakeUpBQItem, "补充清单")->setWork(this, &KPFBQGridFrame::makeUpBQItem);
        actions->add(actReplaceBQItem, "替换清单")->setWork(this, [this] {
            // The record is tested for existence before its table is asked for, and a wrong
            // selection ends in a tip, before any dialog is built.
            const WLXRecord item = currentRecord();
            if (!item || !item.isSelfName(ptnBQItem))
                return tip("请先选择要替换的清单。");
            KPFReplaceBQItemForm form(*getJobService(), item, this, uiService());
            KPFCustomTitleDialog::run(form, this);
        });
        // The material takes its name from the row above the current norm item; the command by
        // norm item, further down, passes the norm item itself. Both hang the material on the
        // current norm item.
        actions->add(actCreateMainMatByBQ, "按清单名称生成主材")->setWork(this, [this] {
            createMainMaterial(normItemParent());
        });
    }
    actions->add(actNewNormItem, "补充子目")->setWork(this, [this] {
        if (!normItemParent())
            return tip("请先选中要补充子目的清单。");
        // A unit project priced by norm items alone keeps them in a general list of its own.
        const QString owner =
            isBQPriced() ? KPFJobFrameURLUtils::jobBQNewNormItemFrameURL() : KPFJobFrameURLUtils::newNormFrameURL();
        // The owner URL chosen above depends on the pricing mode. The cursor moves to the added
        // row after a confirmed dialog; a cancelled one leaves it where it was.
        KPFNewNormItemForm form(*getJobService(), normItemParent(), this, uiService(), owner);
        if (KPFCustomTitleDialog::run(form, this))
            getGrid()->setCurrentRecord(form.added());
    });
    actions->add(actCreateMainMatByNorm, "按子目名称生成主材")->setWork(this, [this] {
        createMainMaterial(currentRecord());
    });
    actions->add(actFBFXMoveNormToMeasure, "子目移到措施项目")->setWork(this, &KPFBQGridFrame::moveNormToMeasure);
    actions->add(actResBatchConv, "批量换算")->setWork(this, [this] { KPFResBatchConvForm::execute(*this); });
    actions->add(actNormStdConv, "标准换算")->setWork(this, [this] {
        const WLXRecord item = currentRecord();
        if (!item || !item.isSelfName(ptnFBFXNormItem))
            return tip("请先选择要换算的子目。");
        KPFNormStdConvForm form(this, uiService(), *getJobService(), item);
        KPFCustomTitleDialog::run(form, this);
    });
    actions->add(actFormboardLink, "提取模板", ":/HostIcons/Formwork.png")->setWork(this, [this] {
        KPFFormboardLinkForm(*getJobService(), this, uiService()).showModal();
    });
    actions->add(actSteelBar, "提取钢筋")->setWork(this, [this] {
        KPFSteelBarLinkForm form(getJobService(), this, uiService());
        KPFCustomTitleDialog::run(form, this);
    });
    actions->add(actOptions, "选项", ":/HostIcons/Options.png")->setWork(this, [this] {
        KPFOptionForm::execute(uiService(), this);
    });
}

// A menu's head is added before its entries, since addMenuEntry refers to the head by name.
void KPFBQGridFrame::placeItemActions(IZKRToolBar* toolBar)
{
    for (const char* action : {actCut, actCopy, actPaste})
        toolBar->addAction(RibbonGroup::Edit, action, ZKRButtonKind::Small);
    toolBar->addAction(RibbonGroup::Edit, actBQQuery);
    toolBar->addMenuEntry(actBQQuery, actQueryBQGuide);
    toolBar->addAction(RibbonGroup::Import, actBQImport);
    toolBar->addMenuEntry(actBQImport, actImportUnitProject);
    toolBar->addAction(RibbonGroup::Minor, actBQOther);
    for (const char* entry : {actSettleTitles, actReuseHistory, actMakeUpBQItem, actReplaceBQItem, actNewNormItem,
                              actCreateMainMatByBQ, actCreateMainMatByNorm, actResBatchConv, actNormStdConv})
        toolBar->addMenuEntry(actBQOther, entry);
    toolBar->addAction(RibbonGroup::Minor, actOptions);
}

void KPFBQGridFrame::updateItemActions()
{
    // Names that aren't registered are skipped, which lets one list serve both pricing modes:
    // BQ_ReplaceBQItem-like commands exist in BQ-priced projects alone.
    const auto enable = [this](std::initializer_list<const char*> names, bool enabled) {
        for (const char* name : names) {
            if (ZKRAction* action = getActionContainer()->find(name))
                action->setEnabled(enabled);
        }
    };
    const WLXRecordList selected = selectedRecords();
    // The emptiness test comes first because first() needs a row. A selection that starts with the
    // table's first title can be neither cut nor copied.
    enable({actCut, actCopy}, !selected.isEmpty() && selected.first() != titleTable().first());
    // The two conditions mirror the two sources of pasteClipboard: rows copied in this grid that
    // have a place to go, or rows held from another unit project.
    enable({actPaste}, bool(pasteParent()) || KPFJobClipboard::instance().holdsOtherThan(*getJobService()));
    // Creating a main material by BQ name also needs a current norm item, because the BQ item
    // lends just its name while the resource is added to the norm item.
    enable({actCreateMainMatByBQ, actCreateMainMatByNorm, actFBFXMoveNormToMeasure},
           currentRecord().isSelfName(ptnNormItem));
    enable({actReplaceBQItem}, currentRecord().isSelfName(ptnBQItem));
    // The parent of a norm item may be a title in a norm-priced project, so its existence isn't
    // enough here: the guide needs a BQ item.
    enable({actQueryBQGuide}, bool(normItemParent()) && normItemParent().isSelfName(ptnBQItem));
}

void KPFBQGridFrame::copySelection()
{
    const WLXRecordList rows = selectedRecords();
    m_clipboard->copy(rows);
    // BQ and norm items can also go to another unit project; other rows leave nothing there to paste.
    KPFJobClipboard& shared = KPFJobClipboard::instance();
    // Clearing the shared clipboard in the other case matters because pasteClipboard looks there
    // first. Otherwise, after copying a title here, a paste would still bring in older rows from
    // another project.
    if (!rows.isEmpty() && (rows.first().isSelfName(ptnBQItem) || rows.first().isSelfName(ptnNormItem)))
        shared.copy(*getJobService(), rows);
    else
        shared.clear();
}

void KPFBQGridFrame::pasteClipboard()
{
    KPFJobClipboard& shared = KPFJobClipboard::instance();
    if (shared.holdsOtherThan(*getJobService())) {
        // The paste position is the BQ item that the current row is or stands under. The return
        // below keeps the grid's own clipboard out of this paste, so one command never pastes from
        // both.
        const WLXRecord first =
            shared.paste(*getJobService(), currentRowOf(getJobService()->model().table(ptnFBFXBQItem)));
        getGrid()->setCurrentRecord(first);
        return;
    }
    // The parent is empty when nothing was copied in this grid or when the current row offers no
    // fitting place. The exception leaves before anything is pasted.
    if (!pasteParent())
        throw KPFException("请先选中要粘贴到的位置。");
    getGrid()->setCurrentRecord(m_clipboard->paste(pasteParent()));
}

// The kind of rows copied decides the parent. Norm items go under normItemParent; other rows go to
// the current title. With a BQ item copied and the cursor on a norm item, the result is thus the
// title above that norm item, not the BQ item between them.
WLXRecord KPFBQGridFrame::pasteParent() const
{
    const WLXTable copied = m_clipboard->sourceTable();
    if (!copied)
        return {};
    return copied.isSelfName(ptnNormItem) ? normItemParent() : currentRowOf(titleTable());
}

void KPFBQGridFrame::cutSelection()
{
    // The copy is made as the argument, so it is complete before the removal starts, and its
    // result is what gets removed.
    getJobService()->model().batchRemoveRecord(m_clipboard->copy(selectedRecords()));
    // What was cut is pasted back here, not what another project copied earlier.
    KPFJobClipboard::instance().clear();
}

void KPFBQGridFrame::reuseHistory()
{
    auto& history = getJobService()->service<IKPFReuseHistoryService>();
    const QString path =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Open, "选择历史工程", {}, "工程(*.kpf)", this});
    // The confirmation isn't asked when the file choice was cancelled, as the empty path already
    // ends the test. Nothing is changed before both answers are given.
    if (path.isEmpty() || confirm(history.prompt()) != kAnswerYes)
        return;
    const int reused = history.reuse(path);
    tip(reused == 0 ? QString("历史工程中没有与本工程同编码的清单。")
                    : QString("已有 %1 条清单改用历史工程的组价。").arg(reused));
}

void KPFBQGridFrame::makeUpBQItem()
{
    // The new item follows the current BQ item, or the last of the current title.
    const WLXRecord title = currentRowOf(titleTable());
    // With the cursor on a title there is no current BQ item, so the title's last item stands in:
    // of three items, items[2]. An empty title yields an empty record, which avoids index -1 and
    // makes the dialog append the new item.
    WLXRecord previous = currentRowOf(getJobService()->model().table(ptnFBFXBQItem));
    if (!previous && title) {
        const WLXRecordList items =
            getJobService()->model().table(ptnFBFXBQItem).locateAll(pfnBQItemTitleID, title.id());
        previous = items.isEmpty() ? WLXRecord() : items[items.count() - 1];
    }
    KPFSupplementaryBQItemForm form(*getJobService(), previous, title, this, uiService());
    if (KPFCustomTitleDialog::run(form, this))
        getGrid()->setCurrentRecord(form.added());
}

// Adds a main material to the current norm item, named after the namesake. The unit comes from the
// norm item in either case. A current record is required, as its model is used at once.
void KPFBQGridFrame::createMainMaterial(const WLXRecord& namesake)
{
    const WLXRecord item = currentRecord();
    const WLXTable resources = item.model().table(ptnResource);
    WLXUpdateGuard update(item.model());
    // The resource row is created first because addResource links an existing record to the norm
    // item; both steps share one update.
    const WLXRecord material = resources.appendNew({{pfnCode, freeCode(resources, "补充主材%1")},
                                                    {pfnDescription, namesake.value(pfnDescription)},
                                                    {pfnUnit, item.value(pfnUnit)},
                                                    {pfnCostTypeID, CostType::PrimaryMaterial}});
    getJobService()->service<IKPFNormItemService>().addResource(item, material, 1);
    update.commit();
}

void KPFBQGridFrame::moveNormToMeasure()
{
    const WLXRecord item = currentRecord();
    // Where the region asks for it, the user says which measure item the norm item joins.
    bool asksForMeasure = false;
    // The flag starts as false, so the question is skipped unless a plugin sets it.
    getJobService()->plugin<IKPFJobOptionPlugin>().call(&IKPFQueryNeedMoveNormFormPlugin::doQueryNeedMoveNormForm,
                                                        asksForMeasure);
    WLXRecord measure;
    if (asksForMeasure) {
        KPFMoveNormToMeasureForm form(*getJobService(), this, uiService());
        // Cancelling returns before the update is opened, so the norm item and its quantities
        // remain untouched.
        if (IKPFPrompt::current().run(form) != QDialog::Accepted)
            return;
        measure = form.chosen();
    }
    WLXUpdateGuard update(item.model());
    // What the quantities refer to stays behind.
    for (const WLXRecord& subItem : item.detailRecords(item.table(), pfnPID))
        subItem.setValue(pfnQuantityExpr, subItem.value(pfnQuantityExpr));
    // setValue writes the field's current value back in place of an expression, so a quantity that
    // works out to 12 travels as 12. This has to precede the copy below, for the item as for its
    // sub-items above.
    item.setValue(pfnQuantityExpr, item.value(pfnQuantityExpr));
    // Without a chosen measure item, a new one is made from the norm item's description, with the
    // unit 项 and a quantity of 1. It reads from the norm item, so it must come before the
    // deletion.
    if (!measure)
        measure = item.model()
                      .table(ptnCSXMMeasureItem)
                      .appendNew({{pfnIsQuantifiableBill, true},
                                  {pfnDescription, item.value(pfnDescription)},
                                  {pfnUnit, "项"},
                                  {pfnQuantityExpr, 1}});
    // A clipboard of its own carries the item, leaving what the user copied in m_clipboard alone.
    // The original is deleted after the paste, within the same update, so that the move is
    // committed as a whole.
    IKPFClipboard carrier;
    carrier.copy({item});
    carrier.paste(measure);
    item.Delete();
    update.commit();
}
