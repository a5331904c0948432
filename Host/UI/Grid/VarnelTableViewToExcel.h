#pragma once

#include <QString>

class WLXTableView;

class VarnelTableViewToExcel
{
public:
    /// Writes the grid as shown to an XML spreadsheet. Gives 0 on success; after a failure an older file is still
    /// whole.
    static int execute(const WLXTableView& grid, const QString& path, const QString& sheetName);
};
