#pragma once

#include "Host/Engine/WLXGuards.h"
#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

#include <optional>

class QLineEdit;

/// The bid's e-bid information (标书信息): its interface, and one line for each row of project information or bidder's
/// terms that the file must have, above the grid of the rest of the project information as the e-bid shows it.
/// Nothing is written until every line holds what the file needs; a form that is not confirmed leaves the grid's
/// edits undone too.
class KPFBidInfoForm : public ZKRDialog
{
public:
    KPFBidInfoForm(IKPFBidService& bid, const WLXRecordList& rows, IZKRUIService* uiService, QWidget* parent = nullptr);
    ~KPFBidInfoForm() override;

    void accept() override;
    /// The window of the grid of project information, which the region extends; null when the form has none.
    IZKRUIService* projectInfoWindow() const { return m_projectInfo.get(); }

private:
    void showProjectInformation(const WLXRecordList& rows);

    IKPFBidService& m_bid;
    std::vector<std::pair<WLXRecord, QLineEdit*>> m_lines;
    std::optional<WLXTransactionGuard> m_editing;
    std::unique_ptr<IZKRUIService> m_projectInfo;
};
