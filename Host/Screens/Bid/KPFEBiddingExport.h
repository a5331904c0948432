#pragma once

class IZKRUIService;
class QWidget;

/// Exports the bid of the window as an e-bid, asking for the project information that is still missing.
void exportEBiddingFile(IZKRUIService& bidWindow, QWidget* parent);
