#pragma once

#include "Host/Project/KPFService.h"

#include <QJsonObject>

class KPFGetUserActionLog
{
public:
    /// The choices with which a project was made, as the content of a line in the user-action log.
    static QJsonObject getNewWizardtLog(const IKPFService& service, const QString& name)
    {
        return {{"Name", name},
                {"NormDBID", service.mainNormDBID()},
                {"EstiType", int(service.estiType())},
                {"TaxMethod", int(service.taxMethod())}};
    }
};
