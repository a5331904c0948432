#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The bid's navigation workspace: the export of the bid as a filing file for the cost authority, or as a cost-index
/// file, after the checks of the bid's structure that those files need; the import of control prices; and turning
/// the bid into the owner's or the bidder's copy.
class KPF_DORVA_EXPORT KPFDorvaUnifiedNavWorkSpaceFrameExtension : public ZKRFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaUnifiedNavWorkSpaceFrameExtension(IZKRUIService* uiService);

    QVariant queryOption(const QString& key, const QString& argument) override;
    void customizeAction(IZKRActionContainer* actions) override;
    void customizeToolBar(IZKRToolBar* toolBar) override;

    /// Whether the bid may be filed at all.
    bool canExportFilingInterface() const;
    /// The first refusal of the bid's structure, as the user is told it; empty when the bid may be exported.
    QString checkStructure() const;

public slots:
    void onActEBiddingBA();
    void onActEBiddingIndex();
    void onTransferBidderToOwnerExecute();
    void onTransferOwnerToBidderExecute();

private:
    enum class Mode { Filing, CostIndex };
    void runExport(Mode mode);
    void setInterfaceFileExtXml() const;
    void importControlPrice();
    template<class Executor>
    void runTransfer();

    IKPFBidService* const m_bid;
    ZKRAction* m_exportAction = nullptr;
    ZKRAction* m_importControlPriceAction = nullptr;
    ZKRAction* m_transferBidderToOwnerAction = nullptr;
    ZKRAction* m_transferOwnerToBidderAction = nullptr;
};
