/*
 * Shows the choices of one record as a check list and writes the ticked ones back to that record's
 * pfnContent as one '|'-separated text. popupMultiSelectFrame() hands over the source record
 * first, because loading the options reads it. After that the grid's event handler passes the
 * edits of pfnChecked cells to onCheckedChanged(), which rebuilds the whole text from m_options
 * instead of patching it.
 */
#include "Source/Entry/Common/KPFDorvaDropSelectMultiGridFrame.h"

#include "Host/Project/KPFProject.h"

namespace {

constexpr char kSeparator = '|';

struct KPFDorvaDropSelectMultiGridEventHandler : KPFGridEventHandler
{
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&) override
    {
        auto* frame = qobject_cast<KPFDorvaDropSelectMultiGridFrame*>(getOwnerGrid());
        if (frame && cell.isField(pfnChecked))
            frame->onCheckedChanged(cell.field, value);
    }
};

QStringList descriptionsOf(const WLXRecordList& records)
{
    QStringList texts;
    for (const WLXRecord& record : records)
        texts << record.asString(pfnDescription);
    return texts;
}

} // namespace

void KPFDorvaDropSelectMultiGridFrame::onCheckedChanged(const WLXField& checked, const QVariant& value)
{
    // Must come before the list is gathered, which reads the ticks from the table. With A ticked
    // and B just clicked, the record then gets "A|B"; in the other order it would miss B.
    checked.setAsBoolean(value.toBool());
    setSelection(descriptionsOf(m_options.createRecordList(pfnChecked)));
}

void KPFDorvaDropSelectMultiGridFrame::getOptions(QStringList& options, QStringList& selected)
{
    // Skipping empty parts makes an empty content mean no selection rather than one empty choice.
    selected = m_source.asString(pfnContent).split(kSeparator, Qt::SkipEmptyParts);
    // A DropDownList field on the record takes precedence; the project info values serve only
    // records without it.
    if (const WLXField list = m_source.findField("DropDownList"))
        options = list.asString().split(kSeparator, Qt::SkipEmptyParts);
    else
        options << descriptionsOf(
            m_source.model().findTable(ptnProjectInfoValue).locateAll(pfnProjectInfoID, m_source.id()));
}

void KPFDorvaDropSelectMultiGridFrame::setSelection(const QStringList& selected)
{
    m_source.setAsString(pfnContent, selected.join(kSeparator));
}

void KPFDorvaDropSelectMultiGridFrame::initialize()
{
    // createViews() takes its view from m_options, so the table has to be loaded before the base
    // class sets up the grid.
    loadOptionModel();
    KPFGridFrame::initialize();
}

QString KPFDorvaDropSelectMultiGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(uiService()->getService()->context()) + "Building/selectTemp.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaDropSelectMultiGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaDropSelectMultiGridEventHandler>();
}

void KPFDorvaDropSelectMultiGridFrame::loadOptionModel()
{
    const QString path =
        KPFInstallPathUtils::getRegionWLXPath(uiService()->getService()->context()) + "Building/selectTemp.WLX";
    if (!fileExists(path))
        return;
    m_options = KPFShareWLXUtils::loadWLXModel(path).table("Options");
    QStringList options;
    QStringList selected;
    getOptions(options, selected);
    // Ticks are matched by exact text. With options "A|B" and content "A|X", A is ticked, B is
    // not, and X gets no row, so the next click stores a text without X.
    for (const QString& option : std::as_const(options))
        m_options.appendNew({{pfnDescription, option}, {pfnChecked, selected.contains(option)}});
}

void popupMultiSelectFrame(IZKRUIService* uiService, ZKRWindowComboBoxEx* box, const WLXRecord& record,
                           std::unique_ptr<KPFDorvaDropSelectMultiGridFrame> frame)
{
    // Returning here destroys the frame, since the unique_ptr still owns it; release() at the end
    // gives that ownership up.
    if (!uiService || !box || !frame)
        return;
    frame->setSourceRecord(record);
    frame->init(nullptr, uiService, {}, {});
    frame->setMinimumSize(220, 150);
    frame->setFrameShape(QFrame::StyledPanel);
    box->setPopupWidget(frame.release());
}
