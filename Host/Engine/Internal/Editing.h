#pragma once

// Changes as callers know them: checked, with their triggers and cascades, and whole. When a trigger throws, the change
// and all that earlier triggers did are taken back.

#include "Host/Engine/Internal/Store.h"

namespace wlx {

void writeField(Row& row, Column& column, const WLXValue& value);
void insertRow(Table& table, int position, Row& row);
void deleteRow(Row& row);
void moveRow(Table& table, int from, int to);
void assignRow(Row& target, Row& source);

/// Runs the work as one update.
template<class Work>
void atomically(Model& model, Work&& work)
{
    model.requireWritable();
    model.open(Model::Bracket::Update);
    try {
        work();
    } catch (...) {
        model.undo(Model::Bracket::Update);
        throw;
    }
    model.close(Model::Bracket::Update);
}

} // namespace wlx
