#pragma once

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Tests/Support/TestProject.h"

inline constexpr char kLabor[] = "0001A01B01BC";
inline constexpr char kTarget[] = "预拌砂浆";

/// "code=usage" for each detail.
inline QString detailsOf(const WLXRecord& normItem)
{
    QStringList lines;
    for (const WLXRecord& detail : IKPFNormConvService::liveDetails(normItem))
        lines << detail.masterRecord(pfnResID).asString(pfnCode) + '=' + detail.asString(pfnUsage);
    return lines.join(' ');
}

inline QString descriptionOf(const WLXRecord& normItem)
{
    return normItem.asString(pfnDescription).replace(kConvRemarkSeparator, '|');
}

/// Opens a conversion dialog on the whole project, picks the target for every mix with a code among `mixes`, and
/// confirms.
inline void convert(TestProject& p, const QString& button, const QStringList& mixes, const QString& target,
                    const KPFScriptedPrompt::DialogScript& prepare = {})
{
    p.prompt.willRun([=](QDialog& dialog) {
        press(dialog, "整个项目");
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (mixes.contains(grid.text(row, cidCode)))
                grid.choose(row, kTarget, target);
        }
        if (prepare)
            prepare(dialog);
        press(dialog, "确定");
    });
    p.press(button);
}

/// The codes of the rows that the dialog of `button` lists for the whole project, from top to bottom; the dialog is
/// then closed without converting.
inline QStringList listedCodes(TestProject& p, const char* button)
{
    QStringList codes;
    p.prompt.willRun([&](QDialog& dialog) {
        press(dialog, "整个项目");
        const KPFGridDriver grid = KPFGridDriver::in(dialog);
        for (int row = 0; row < grid.rowCount(); ++row)
            codes << grid.text(row, cidCode);
        press(dialog, "取消");
    });
    p.press(button);
    return codes;
}

/// While it lives, inserting a record that passes the test throws.
class FailureAt : public WLXAfterInsertRecordImpl
{
public:
    FailureAt(const WLXTable& table, WLXFilterRecordEvent isFatal) : m_table(table), m_isFatal(std::move(isFatal))
    {
        m_table.tableSchema().events().afterInsert.attach(this);
    }
    ~FailureAt() override { m_table.tableSchema().events().afterInsert.detach(this); }

    void afterInsertRecord(WLXRecord& record) override
    {
        if (m_isFatal(record))
            throw KPFException("injected");
    }

private:
    WLXTable m_table;
    WLXFilterRecordEvent m_isFatal;
};
