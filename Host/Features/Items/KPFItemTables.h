// The tables of the sub-item works, whichever way the project is priced.
#pragma once

#include "Host/Project/KPFProject.h"

/// The titles of the sub-item works, and the rows right below them: BQ items where the model has them.
WLXTable directTitleTable(const WLXModel& model);
WLXTable directItemTable(const WLXModel& model);
/// Also the name of the field by which details point into the table.
QString primaryKeyName(const WLXTable& table);

bool isTitle(const WLXRecord& record);
/// A norm item that the surcharge for vertical transport generated.
bool isVerticalTransItem(const WLXRecord& record);
