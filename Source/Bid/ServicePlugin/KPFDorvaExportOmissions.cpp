/*
 * Keeps one list for the whole process, which note fills, clear empties and tell shows as a single
 * warning.
 */
#include "Source/Bid/ServicePlugin/KPFDorvaExportOmissions.h"

#include "Host/Base/KPFPrompt.h"

#include <utility>

namespace {

QStringList& omissions()
{
    static QStringList items;
    return items;
}

} // namespace

void KPFDorvaExportOmissions::clear()
{
    omissions().clear();
}

void KPFDorvaExportOmissions::note(const QString& item, const KPFException& cause)
{
    omissions() << QString("%1（%2）").arg(item, cause.message());
}

void KPFDorvaExportOmissions::tell()
{
    if (omissions().isEmpty())
        return;
    // The exchange empties the list before the box opens, so a second call stays silent.
    TXRBMessageBox::warn("标书已导出，但以下内容未能计算，没有写入文件，请核对后重新导出：\n" +
                         std::exchange(omissions(), {}).join('\n'));
}
