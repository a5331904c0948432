#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"

class QDialog;
class QVBoxLayout;

/// Lays out the grid of an index dialog: in a grey frame of one pixel, without a ribbon, above the buttons, on its
/// first row, in a dialog that can be maximised.
void placeIndexGrid(QDialog& dialog, QVBoxLayout* mainLayout, ZKRGridFrame& frame);
