#pragma once

#include <QString>

class IKPFBidService;

/// Saves a copy of the bid whose BQ-priced unit projects keep their BQ items and lose their sub-item works' norm
/// items, so that a bill of quantities can be handed out unpriced. The open bid and its file are left as they are; a
/// failed write leaves an older file at the path whole.
class KPFSaveOnlyBQItems
{
public:
    static void save(const IKPFBidService& bid, const QString& path);
};
