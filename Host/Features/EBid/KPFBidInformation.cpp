#include "Host/Features/EBid/KPFBidInformation.h"

#include <QRegularExpression>

namespace {

bool isRequired(const WLXRecord& row)
{
    return row.hasField(pfnRequired) && row.asBoolean(pfnRequired);
}

} // namespace

QString checkedInfoContent(const WLXRecord& row, const QString& typed)
{
    const QString content = typed.trimmed();
    const QString caption = row.asString(pfnDescription);
    if (content.isEmpty()) {
        if (isRequired(row))
            throw KPFException(QString("请填写“%1”。").arg(caption));
        return content;
    }
    const QString code = row.asString(pfnCode);
    // Figures typed in full-width mode are taken as in every grid.
    const QString figure = KPFStrUtils::getEnglishString(content).trimmed();
    if (sameText(code, CBidderDurationID)) {
        // Tender documents count the period in calendar days, and a day is not divided.
        constexpr int kLongestDuration = 36500;
        const bool isDays = QRegularExpression("^[0-9]{1,5}$").match(figure).hasMatch();
        if (!isDays || figure.toInt() <= 0 || figure.toInt() > kLongestDuration)
            throw KPFException(QString("“%1”应填写大于 0 的整天数，如 180；“%2”不是天数。").arg(caption, content));
        return QString::number(figure.toInt());
    }
    if (sameText(code, CBidderDepositID)) {
        // Money in yuan, to the fen, written out as on paper.
        const bool isAmount = QRegularExpression(R"(^[0-9]+(\.[0-9]{1,2})?$)").match(figure).hasMatch();
        if (!isAmount || figure.toDouble() >= kLargestFenAmount)
            throw KPFException(QString("“%1”应填写不小于 0、最多两位小数的金额（元），如 50000；“%2”不是这样的金额。")
                                   .arg(caption, content));
        return figure;
    }
    return content;
}

bool hasValidInfoContent(const WLXRecord& row)
{
    try {
        checkedInfoContent(row, row.asString(pfnContent));
        return true;
    } catch (const KPFException&) {
        return false;
    }
}
