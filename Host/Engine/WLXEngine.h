#pragma once

#include "Host/Engine/WLXValue.h"

namespace wlx {

/// The engine needs no set-up. Gives a complaint when the installation folder is missing, else an empty text.
QString initEngine(const QString& installationPath);

/// Evaluates an expression that names no fields, tables or variables. Throws WLXException.
WLXValue evaluate(const QString& text);

} // namespace wlx
