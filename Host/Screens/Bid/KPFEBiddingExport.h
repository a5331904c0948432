#pragma once

class IZKRUIService;
class QWidget;

/// Exports the bid of the window as an e-bid, asking for the project information that is still missing.
void exportEBiddingFile(IZKRUIService& bidWindow, QWidget* parent);
/// The results of the compliance check that the last export ran, with a page for each interface table.
void showAccordanceFindings(IZKRUIService& bidWindow, QWidget* parent);

/// Shows the bid's e-bid information, its interface and the rows that its file must have, to be corrected; true when
/// the user accepted it.
bool editBidInformation(IZKRUIService& bidWindow, QWidget* parent);
