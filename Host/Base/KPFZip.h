#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

/// The named parts of a zip archive, in their order.
using KPFZipParts = std::vector<std::pair<QString, QByteArray>>;

/// A zip archive that stores each part as it stands, uncompressed: for packages that are made to be read at once.
QByteArray storedZip(const KPFZipParts& parts);
