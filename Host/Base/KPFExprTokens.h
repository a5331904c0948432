#pragma once

// The names in an expression, taken as whole tokens: "RGF" is no part of "DERGF", and a quoted text holds no names.

#include <QStringList>

class KPFExprVarsParser
{
public:
    /// Each variable once, in the order of first use. Functions are left out.
    static QStringList parseExpression(const QString& expression);
};

class KPFExprReplacer
{
public:
    /// Replaces in one pass, whatever the letter case; the two lists run parallel.
    static QString replaceVar(const QString& expression, const QStringList& variables, const QStringList& texts);
};
