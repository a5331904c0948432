/*
 * Registers an existing installation folder, and evaluates a stand-alone expression by parsing it
 * into a closure that is called with an empty argument.
 */
#include "Host/Engine/WLXEngine.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Engine/Internal/Expression.h"

QString wlx::initEngine(const QString& installationPath)
{
    if (!directoryExists(installationPath))
        return QString("找不到安装目录“%1”。").arg(installationPath);
    addInstallationFolder(installationPath);
    return {};
}

WLXValue wlx::evaluate(const QString& text)
{
    Lexer lexer(text);
    const Closure closure = parseValue(lexer, {});
    lexer.expectEnd();
    return closure({});
}
