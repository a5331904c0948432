// The bid's own information that an e-bid file carries: the rows of the project information and the bidder's terms.
#pragma once

#include "Host/Project/KPFProject.h"

// Codes of the bidder's terms.
inline constexpr char CBidderDurationID[] = "BidderDuration";
inline constexpr char CBidderDepositID[] = "BidderDeposit";

/// The content as the e-bid file needs it, trimmed: a required row is not empty, the construction period is a whole
/// number of calendar days above zero, the deposit an amount in yuan to the fen, not below zero. Throws a KPFException
/// that names the row and says what it takes.
QString checkedInfoContent(const WLXRecord& row, const QString& typed);

/// Whether the row's stored content would pass checkedInfoContent().
bool hasValidInfoContent(const WLXRecord& row);
