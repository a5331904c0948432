#pragma once

#include "Host/Engine/WLXModel.h"

#include <functional>

class IKPFContextService;
class KPFNormDBList;

/// Steps that several step sets share.
namespace KPFDorvaUpgradeSteps {

/// The cost-index template of the region's data exchange, as "%1NewWizard/清单计价/数据交换/造价指标.WLX" with the
/// region's folder for %1.
QString costIndexTemplatePath(const IKPFContextService& context, const QString& pattern);

/// Takes the cost indexes of a template: a row that the project lacks is added whole, and a row that it has takes
/// the template's formula where `replaces` says so and the two differ.
void refreshCostIndex(const WLXModel& model, const QString& templatePath, const std::function<bool(int id)>& replaces);

/// The project-index template of the project's norm series and estimate type; empty when there is none.
QString getProjIndexTplFileName(KPFNormDBList& normDBs, const WLXModel& model);
/// The project's index information becomes the template's, entered values included.
void dealProjectIndexInfoTbl(KPFNormDBList& normDBs, const WLXModel& model);

/// The earmarked fees of a 2018 project by its project type, from its norm database's wizard.
void dealAdvancePayment(KPFNormDBList& normDBs, const WLXModel& model);

} // namespace KPFDorvaUpgradeSteps
