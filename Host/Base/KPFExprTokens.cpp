#include "Host/Base/KPFExprTokens.h"

#include "Host/Base/KPFText.h"

#include <QRegularExpression>

#include <vector>

namespace {

std::vector<QRegularExpressionMatch> variablesOf(const QString& expression)
{
    // A text, a number, or a name with the bracket that makes it a function.
    static const QRegularExpression token(R"('[^']*'|[0-9.]+(?:[eE][-+]?[0-9]+)?|([\p{L}_][\p{L}0-9_]*)(\s*\()?)");
    std::vector<QRegularExpressionMatch> variables;
    for (auto tokens = token.globalMatch(expression); tokens.hasNext();) {
        const QRegularExpressionMatch match = tokens.next();
        if (match.lastCapturedIndex() == 1)
            variables.push_back(match);
    }
    return variables;
}

} // namespace

QStringList KPFExprVarsParser::parseExpression(const QString& expression)
{
    QStringList names;
    for (const QRegularExpressionMatch& variable : variablesOf(expression))
        names << variable.captured();
    names.removeDuplicates();
    return names;
}

QString KPFExprReplacer::replaceVar(const QString& expression, const QStringList& variables, const QStringList& texts)
{
    QString result;
    int copied = 0;
    for (const QRegularExpressionMatch& variable : variablesOf(expression)) {
        const auto found = std::find_if(variables.begin(), variables.end(),
                                        [&](const QString& name) { return sameText(name, variable.captured()); });
        if (found == variables.end())
            continue;
        result +=
            expression.mid(copied, variable.capturedStart() - copied) + texts.value(int(found - variables.begin()));
        copied = variable.capturedEnd();
    }
    return result + expression.mid(copied);
}
