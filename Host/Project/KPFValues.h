#pragma once

// The codes that projects store and the host reports.

enum class TaxMethod { Unknown = 0, GeneralVat = 1, BusinessTax = 2, SimpleVat = 4, VatShownAsSimple = 5 };

enum class KPFEstiType { Unknown = 0, BQ = 1, Norm = 2, Preliminary = 3 };

/// Whether norm items stand under BQ items or directly under titles.
enum class PricingMode { BQ = 1, Norm = 2 };

enum class BQEstiStyle { None = 0, Standard = 3, Estimate2019 = 4 };

/// What a unit project was created as.
enum class FileKind { NormBudget = 2, BillOfQuantities = 3, Estimate2019 = 4 };

enum class RateType { Standard = 1, FullCost = 2 };

/// Whose gross-rate template prices a norm item.
enum class GrossRateCalcStyle { ByBQItem = 0, ByNormItem = 2 };

/// The edition of the norm databases that a project was made with.
enum class NormDBSelection { BeforeRevision = 0, Revised = 1 };

/// Whose copy of the bid this is.
enum class ProductRole { None = 0, Owner = 1, Bidder = 2, ControlPrice = 3, Reviewer = 4 };

/// The product in which the edition runs. Only the full one takes part in e-bidding.
enum class ProductEdition { Full = 1, Basic = 2, Review = 4 };

/// A standard estimate is a reduced view of a unit project, without surcharges and their columns.
enum class JobMode { Edit = 0, StandardEsti = 1 };

enum class ProjectType { Ordinary = 1, BidderStandard = 3 };
inline constexpr ProjectType c_nKPFProjType = ProjectType::Ordinary;

/// The batch operation that a project is in the middle of. Hooks and triggers stand back during some of them.
enum class OperationState {
    Idle = 0,
    Paste = 3,
    ImportResources = 10,
    Surcharges = 15,
    AdjustTaxRatio = 16,
    ImportProject = 27,
    ReuseHistory = 29,
    SyncPrices = 31,
    EditResource = 32,
    ResetQuantities = 34,
    UpdateFromTender = 40,
    SwitchTemplates = 44,
};

/// Why a trade is asked to take over the ratios of a gross-rate template: the template was loaded from a file, a
/// ratio of a BQ item's or of a norm item's template was edited, or the template that prices a row was changed.
enum class RatioSyncKind { TemplateLoaded = 0, BQItemRatioEdited = 1, NormItemRatioEdited = 2, TemplateChosen = 3 };

/// Where a fee lies in the cost-ratio catalogue.
enum class RatioCatalogKind { Unknown = 0, PricingProcedure = 1, Measures = 2 };

enum class NodeType { Bid = 0, Building = 1, UnitProject = 2 };

/// The grid whose header's column menu the region is asked about.
enum class ColMenuKind { BidResourceSummary = 14 };

/// What the user adds below a node of a bid's tree, as the new-bid structure rule is asked it.
enum class NewBidNodeKind { Building = 1, UnitProject = 2 };

/// Untyped is what a norm that carries no type of its own gives; an import turns it into Imported.
/// How a measure item is priced; a formula or a ratio needs no norm items.
enum class MeasureEstiStyle { Formula = 1, ByNormItems = 2, ByBQItems = 3, ByQuantity = 4, ByRatio = 5 };

enum class NormItemType { Untyped = 0, Ordinary = 1, Imported = 2, AdditionalCost = 100, Surcharge = 200 };

enum class CostType { Labor = 1, Material = 2, Machine = 3, Equipment = 4, PrimaryMaterial = 5, MixedMaterial = 13 };

enum class MixResType { SiteConcrete = 1, ReadyConcrete = 2, SiteMortar = 3, ReadyMortar = 4 };

enum class SupplyType { Contractor = 1, Owner = 2 };

/// The generation of edition that wrote a file which the upgrade converts: 4 from 5.0 on, anything else before.
enum class UpdateKind { Before50 = 3, After50 = 4 };
/// What an upgrade hook is handed a model of.
enum class UpdateModelKind { Job = 1, Bid = 2 };

/// The lines of gross-rate templates and of the fee summary that the host itself reads.
namespace GrossRateType {
inline constexpr int Total = 1;
inline constexpr int Overhead = 600;
inline constexpr int Profit = 700;
inline constexpr int Tax = 900;
} // namespace GrossRateType

// Units with a meaning of their own.
inline constexpr char CGRDesc[] = "工日";
inline constexpr char CMoneyUnit[] = "元";
inline constexpr char CMoneyUnitPercent[] = "%";

/// The catalogue of an Excel import: what the workbook's rows become in the unit project.
enum class KPFImportCatalogType {
    BQList = 0,
    Measures = 1,
    DayWork = 3,
    MaterialList = 4,
    BudgetSheet = 5,
    ControlPrice = 23,
};
