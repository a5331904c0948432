#pragma once

#include <QtGlobal>

/// The library hides every symbol that does not carry this mark.
#define KPF_DORVA_EXPORT Q_DECL_EXPORT
