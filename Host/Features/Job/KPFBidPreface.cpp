#include "Host/Features/Job/KPFBidPreface.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"

namespace {

constexpr char ptnEditPreface[] = "EditPreface";
constexpr char ptnPrefaceMacro[] = "PrefaceMacro";
constexpr char kBidScope[] = "Bid";

} // namespace

QString KPFBidPreface::text() const
{
    const WLXTable preface = m_bid.model().findTable(ptnEditPreface);
    return preface && preface.first() ? preface.first().asString(pfnContent) : QString();
}

void KPFBidPreface::setText(const QString& text)
{
    WLXTable preface = m_bid.model().findTable(ptnEditPreface);
    // An older bid takes the table when its preface is first written.
    if (!preface)
        preface = m_bid.model().addTable(ptnEditPreface, {"Content: text"});
    WLXUpdateGuard update(m_bid.model());
    if (preface.first())
        preface.first().setValue(pfnContent, text);
    else
        preface.appendNew({{pfnContent, text}});
    update.commit();
}

QStringList KPFBidPreface::macros() const
{
    const WLXTable macros = installationTable(m_bid.context(), "Templates\\PrefaceMacros.WLX", ptnPrefaceMacro);
    if (!macros)
        return {};
    // The filter ends in a blank, so that the region's clause may follow it.
    QString filter = wlxFilter("(Scope = %1) ", QString(kBidScope));
    m_bid.plugin<IKPFProjectInfoServicePlugin>().call(
        &IKPFBidEditPrefaceMacrosFilterPlugin::doBidEditPrefaceMacrosFilter, filter);
    QStringList names;
    for (const WLXRecord& macro : macros.createRecordList(filter))
        names << macro.asString(pfnName);
    return names;
}
