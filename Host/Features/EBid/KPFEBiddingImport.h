#pragma once

#include "Host/Features/EBid/KPFBDSData.h"
#include "Host/Features/EBid/KPFPlainXml.h"

#include <optional>

KPF_HOOK(IKPFBeforeImportEBiddingFilePlugin, beforeImportEBiddingFile(const QString& path));
// `unit` and `bid` are interface models.
KPF_HOOK(IKPFBeforeBDS2KPFTransferPlugin, beforeBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit));
KPF_HOOK(IKPFAfterBDS2KPFTransferPlugin,
         afterBDS2KPFTransfer(IKPFJobService* job, const WLXModel& unit, const WLXModel& bid, int nodeID,
                              IKPFProgressForm* progress));
KPF_HOOK(IKPFAfterImportJobPlugin, doAfterImportJob(const WLXModel& project));
/// When the bid's buildings and unit projects stand, before the unit projects are filled.
KPF_HOOK(IKPFAfterBuildBidStructurePlugin, doAfterBuildBidStructure(const WLXModel& bid));
/// When a transfer has filled a unit project.
KPF_HOOK(IKPFAfterExecuteBDSTransferPlugin, doAfterExecuteBDSTransfer(IKPFJobService* job));

class IKPFBidBDSBuildServicePlugin
    : public KPFHookLists<IKPFBeforeImportEBiddingFilePlugin, IKPFBeforeBDS2KPFTransferPlugin,
                          IKPFAfterBDS2KPFTransferPlugin, IKPFAfterImportJobPlugin, IKPFAfterBuildBidStructurePlugin,
                          IKPFAfterExecuteBDSTransferPlugin>
{};

/// Refuses, with a KPFException, the bytes of an e-bid file that would keep a parser busy without bound or that are
/// not in the encoding they declare, before anything parses them.
void checkEBiddingXmlBytes(const QByteArray& content);

/// The inverse of writeEBiddingXml(). Elements that the configuration does not know are passed over. Throws a
/// KPFException that names the line. A file of plain UTF-8 is read by the plain parser unless the full one is asked
/// for; either gives the same data, or the same message.
KPFBDSData readEBiddingXml(const QByteArray& content, const KPFInterfaceStandard& standard,
                           KPFXmlParser parser = KPFXmlParser::Plain);

/// The content of an e-bid file; throws a KPFException that names it when it is too large to be one.
QByteArray readEBiddingFile(const QString& path);

/// Makes a bidder's new bid of an e-bid file, and warns when its total is not the file's. A file whose interface
/// carries no price composition is imported only when the user agrees; otherwise the result is null. Throws a
/// KPFException that names the file.
std::unique_ptr<IKPFBidService> importEBiddingFile(IKPFContextService& context, const QString& path);

/// A new bid without unit projects, with the options of the file's first one, for a transfer to fill. Throws a
/// KPFException when the data holds no unit project.
std::unique_ptr<IKPFBidService> newBidForEBidding(IKPFContextService& context, const KPFBDSData& data);

/// Whether the data may be imported: under an interface that carries no price composition, the BQ items come without
/// their norm items, and the user is asked first. False when the user declines.
bool mayImportComposition(IKPFContextService& context, const KPFBDSData& data, const QString& path);
/// The standard under which an e-bid is read into the bid: the region may point its transfer file at one of the bid's
/// city.
KPFInterfaceStandard importStandard(IKPFBidService& bid, KPFInterfaceStandard standard);

/// Fills a bid of newBidForEBidding() with the buildings and unit projects of the file's data and shows them in the
/// bid; unless the file lacks its composition, warns when the bid's total is not the file's. The data goes before the
/// bid is priced. Throws a KPFException that names the file; what the bid had gained by then stays.
void fillBidFromEBidding(IKPFBidService& bid, KPFBDSData&& data, const QString& path);

/// Leaves the unit projects of the data their BQ items and the prices that the file states for them, without the
/// norm items and resources that make those prices up.
void dropComposition(KPFBDSData& data);

/// What the wizard node of a unit project says where its file is silent.
struct KPFUnitWizardNode
{
    int bqDBID = 0;
    int normTradeID = 0;
};

/// The wizard that a transfer makes its bid for, asked for each unit project that the file describes.
class IKPFTransferWizard
{
public:
    virtual ~IKPFTransferWizard() = default;
    /// The wizard node of the unit project of this name and option record, as the region completes it; nothing when
    /// no region knows the node.
    virtual std::optional<KPFUnitWizardNode> unitWizardNode(const WLXRecord& option, const QString& name) const = 0;
};

/// Asked by a transfer after it added a building or a unit project; false stops the transfer.
class IKPFAfterAddNodePlugin
{
public:
    virtual ~IKPFAfterAddNodePlugin() = default;
    virtual bool afterAddNode(const WLXRecord& node) = 0;
};

/// How a transfer fills a bid, beyond what the file says.
struct KPFTransferSettings
{
    /// For a unit project whose file states no norm database; 0 refuses such a unit.
    int defNormDBID = 0;
    std::vector<IKPFAfterAddNodePlugin*> afterAddNode;
    /// The new-bid wizard that the transfer makes the bid for, which tells each unit project's wizard node.
    const IKPFTransferWizard* wizard = nullptr;
};

/// Reads an e-bid XML under a transfer configuration that its user names, and fills an empty bid with its buildings
/// and unit projects, calling the bid's conversion hooks for each unit project.
class KPFXML2BidBDSTransfer
{
public:
    explicit KPFXML2BidBDSTransfer(KPFInterfaceStandard standard) : m_standard(std::move(standard)) {}
    virtual ~KPFXML2BidBDSTransfer() = default;
    Q_DISABLE_COPY_MOVE(KPFXML2BidBDSTransfer)

    /// The transfer configuration of the data of a node type: 0 and 1 are the bid's, the others a unit project's.
    virtual QString configName(int nodeType) const;

    /// The model file of the empty interface tables of a unit project.
    void setJpbBDSTplFile(const QString& path) { m_standard.unitLayout = path; }
    void setProcessFrom(IKPFProgressForm* progress) { m_progress = progress; }
    void setDefNormDBID(int id) { m_settings.defNormDBID = id; }
    std::vector<IKPFAfterAddNodePlugin*>& getAfterAddNodePluginContainer() { return m_settings.afterAddNode; }
    void setWizard(const IKPFTransferWizard* wizard) { m_settings.wizard = wizard; }

    /// Throws a KPFException that names the file; what the bid had gained by then stays.
    void execute(const QString& path, IKPFBidService& bid);

private:
    KPFInterfaceStandard m_standard;
    IKPFProgressForm* m_progress = nullptr;
    KPFTransferSettings m_settings;
};
