#pragma once

#include "Host/Project/KPFProject.h"

/// The standard BQ items, by their nine-digit codes.
class KPFBQLibrary
{
public:
    explicit KPFBQLibrary(IKPFJobService& job)
    {
        if (const QString path = job.context().installationPath() + "BQLibrary\\Items.WLX"; fileExists(path))
            m_items = KPFShareWLXUtils::loadWLXModel(path).table(ptnBQItem);
    }

    bool isInstalled() const { return bool(m_items); }
    /// Every standard item, in the library's order; an empty table where none is installed.
    WLXTable items() const { return m_items; }
    /// The last three digits of a project's code only number its items, and do not count.
    WLXRecord find(const QString& code) const { return m_items.locate(pfnCode, code.left(9)); }

private:
    WLXTable m_items;
};
