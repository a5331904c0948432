#pragma once

#include "Host/Features/EBid/KPFBDSData.h"

KPF_HOOK(IKPFBeforeImportEBiddingFilePlugin, beforeImportEBiddingFile(const QString& path));
// `unit` and `bid` are interface models.
KPF_HOOK(IKPFBeforeBDS2KPFTransferPlugin, beforeBDS2KPFTransfer(const WLXModel& unit));
KPF_HOOK(IKPFAfterBDS2KPFTransferPlugin,
         afterBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit, const WLXModel& bid, int nodeID,
                              IKPFProgressForm* progress));
KPF_HOOK(IKPFAfterImportJobPlugin, doAfterImportJob(const WLXModel& project));

class IKPFBidBDSBuildServicePlugin
    : public KPFHookLists<IKPFBeforeImportEBiddingFilePlugin, IKPFBeforeBDS2KPFTransferPlugin,
                          IKPFAfterBDS2KPFTransferPlugin, IKPFAfterImportJobPlugin>
{};

/// Refuses, with a KPFException, the bytes of an e-bid file that would keep a parser busy without bound or that are
/// not in the encoding they declare, before anything parses them.
void checkEBiddingXmlBytes(const QByteArray& content);

/// The inverse of writeEBiddingXml(). Elements that the configuration does not know are passed over. Throws a
/// KPFException that names the line.
KPFBDSData readEBiddingXml(const QByteArray& content, const KPFInterfaceStandard& standard);

/// Makes a bidder's new bid of an e-bid file, and warns when its total is not the file's. A file whose interface
/// carries no price composition is imported only when the user agrees; otherwise the result is null. Throws a
/// KPFException that names the file.
std::unique_ptr<IKPFBidService> importEBiddingFile(IKPFContextService& context, const QString& path);
