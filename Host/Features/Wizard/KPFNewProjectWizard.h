#pragma once

#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/Wizard/KPFNewWizard.h"

/// A BQ specification that the wizard offers, with the norm series that prices it.
struct KPFBQSpec
{
    int bqDBID = 0;
    QString name;
    /// The interface standard of bids made under it.
    QString standard;
    QString series;
};

/// A tax-reform file that a project may follow.
struct KPFTaxAdjustChoice
{
    int id = -1;
    QString name;
};

/// The choice of a filing file to make the new bid of.
inline constexpr char kFromFilingFile[] = "BAFile";
/// The choice of the owner's bid document (招标文件) to make the new bid of.
inline constexpr char kFromBidDocument[] = "BidDocument";

/// The new-project wizard behind its pages: what each page offers for the choices made so far, and the bid or unit
/// projects that it makes in the end. Every answer is asked of the region anew, as the user changes the pages.
class KPFNewProjectWizard
{
public:
    /// For a new bid, or, with an open bid, for unit projects to add to it.
    KPFNewProjectWizard(IKPFContextService& context, IKPFNewWizardUIPlugin* ui, IKPFBidService* openBid = nullptr);
    ~KPFNewProjectWizard();
    Q_DISABLE_COPY_MOVE(KPFNewProjectWizard)

    bool isAddingUnits() const { return m_openBid != nullptr; }
    IKPFNewBidWizardInfo& choices() { return m_bidInfo; }
    IKPFNewBidWizardService& bidWizard() { return *m_bidWizard; }
    IKPFNewJobWizardService& jobWizard() { return *m_jobWizard; }

    /// Sets the BQ specification, or for a norm estimate the series, with the defaults that go with it.
    void chooseSpec(const KPFBQSpec& spec);
    /// The specification that a bid's file was made under: the one of its interface standard, else the first of its
    /// unit projects' norm series. Throws a KPFException that names a file that cannot be read.
    void chooseSpecOfFile(const QString& path);
    /// Makes the new bid of the owner's bid document: the specification that it was made under, and the tax method
    /// that it states where the region reads one. Throws a KPFException that names a file that cannot be read.
    void chooseBidDocument(const QString& path);
    /// The file-dialog filter of the bid documents that the region reads.
    QString bidDocumentFilter() const;
    void chooseNormSeries(const QString& series);
    void chooseCity(const QString& templateType);
    void chooseTaxMethod(TaxMethod method);

    std::vector<KPFBQSpec> specs() const;
    /// For norm estimates, by their codes.
    QStringList normSeries() const;
    std::vector<const INormDBInfo*> normDBs() const;
    QString normDBCaption() const;
    /// Shown under the specification; empty for most.
    QString instruction() const;
    bool needsTplType() const;
    /// Whether unit projects added to an open bid may take a template type of their own.
    bool isTplTypeChoiceEnabled() const;
    KPFTplTypeChoices tplTypes() const;
    KPFTaxMethodChoices taxMethods() const;
    bool isCostWayVisible() const;
    bool isTaxAdjustSupported() const;
    QString taxAdjustCaption() const;
    std::vector<KPFTaxAdjustChoice> taxAdjustFiles() const;
    /// The captions of the columns of the unit-project list.
    QStringList unitColumns() const;

    /// A name for one more unit project that neither the list nor the open bid has yet.
    QString freeUnitName(const QStringList& listed) const;

    /// The unit projects to make, in order: a name and a norm database each.
    std::vector<std::pair<QString, int>> units;

    /// Checks the names, makes the bid with its unit projects and saves it to the file. What goes wrong throws a
    /// KPFException that says so, before anything is written. A bid made of a file that the choices name
    /// (kFromFilingFile, kFromBidDocument) takes its unit projects from there; it is null when the region refused the
    /// file, which it has said, or the user declined a bid document without its composition.
    std::unique_ptr<IKPFBidService> createBid(const QString& path);
    /// Adds the unit projects to the open bid, under its first building. A failure throws and adds none.
    std::vector<IKPFJobService*> addUnits();
    /// Adds a unit project of a template job of the quick-job menu to the open bid, below the parent, named so;
    /// the bid's structure service asks the region first and last. Null when the region refused and told the user.
    IKPFJobService* addTemplateJob(const WLXRecord& parentNode, const WLXRecord& templateJob, const QString& name);

private:
    KPFBDSData readFile(const QString& path) const;
    void chooseSpecOf(const KPFBDSData& data);
    void checkNames() const;
    /// The names and entries of the units to add to an open bid; throws the refusal.
    void checkNewUnits(IKPFBidService& bid) const;
    /// Whether a unit project stands twice in the list, or two share a name; throws the refusal.
    void checkRepeats(IKPFBidService& bid) const;
    KPFProjectOptions optionsFor(const IKPFNewJobWizardInfo& unit) const;
    IKPFNewJobWizardInfo unitInfo(const QString& name, int normDBID) const;
    /// The unit project, made below the building; null, and the bid untouched, when its model is not admitted.
    IKPFJobService* makeUnit(IKPFBidService& bid, const WLXRecord& building, IKPFNewJobWizardInfo& unit,
                             const KPFAdmitUnitProject& admits);
    /// A made unit project joins the bid as any other that comes in: it takes the bid's options, and the bid's node
    /// and trade rows take what the unit project shows of itself.
    static void joinBid(IKPFBidService& bid, IKPFJobService& job);
    void fillFromTemplates(IKPFNewJobWizardService& wizard, IKPFJobService& job);

    IKPFContextService& m_context;
    IKPFNewWizardUIPlugin* m_ui;
    IKPFBidService* m_openBid;
    WLXModel m_data;
    IKPFNewBidWizardInfo m_bidInfo;
    IKPFNewJobWizardInfo m_pageInfo;
    std::unique_ptr<IKPFNewBidWizardService> m_bidWizard;
    std::unique_ptr<IKPFNewJobWizardService> m_jobWizard;
};
