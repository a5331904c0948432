#pragma once

#include "Host/Base/KPFException.h"

class WLXException : public KPFException
{
public:
    using KPFException::KPFException;
};

/// A calculated value depends on itself.
class WLXGraphCircularRefException : public WLXException
{
public:
    using WLXException::WLXException;
};
