#pragma once

/// Where the data being imported comes from.
struct KPFDorvaImportOrigin
{
    /// Other makers write shares and adjustments with other prices and usages than we do.
    bool madeByOwnSoftware = false;
    /// An e-bid file rather than a filing file.
    bool fromEBidTransfer = false;
};
