// The unit-price analysis that an interface unit carries beside its prices.
#pragma once

#include "Host/Project/KPFProject.h"

/// Completes the overhead and profit of every norm item of an interface unit from the project it was made of: the
/// amount per unit and the ratio of its fee template, for the kinds of fee asked. What the interface copy already
/// states is kept. Only overhead and profit have a place in the interface; other kinds are passed over.
class KPFPriceAnalysis
{
public:
    KPFPriceAnalysis(WLXModel project, WLXModel unit, QList<int> kinds);

    void dealPriceAnalysis(bool subItemWorks, bool measures);

private:
    void analyse(const char* normItems);

    WLXModel m_project;
    WLXModel m_unit;
    QList<int> m_kinds;
};
