#pragma once

#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Conversion/Common/KPFDorvaConvNames.h"

/// The grid of a mortar or concrete conversion. It works on a model of its own: the dictionaries of a conversion file,
/// and copies of the norm items that can be converted, with their mixes below them and their BQ items or titles above.
/// The project changes in execConv() alone.
class KPFDorvaConvGridFrame : public KPFGridFrame
{
public:
    virtual bool isBQPriced() const { return true; }
    WLXModel getTempModel() const { return m_workModel; }
    /// Converts the visible work items, all or none.
    void execConv();

protected:
    /// Relative to the region's folder of model files.
    virtual QString getConvFileName() const = 0;
    virtual QString getProgressFormName() const = 0;
    virtual void initTmpResource() {}
    virtual bool isSameSeries(const WLXRecord& normItem) const = 0;
    virtual bool notNeedConv(const WLXRecord& /*normItem*/) const { return false; }
    /// The details to convert; none when the item does not qualify.
    virtual WLXRecordList getConvLMMRecord(const WLXRecord& normItem) const = 0;
    /// The condition on a row's first target, in a file whose items carry no kind.
    virtual QString firstTargetCondition(const WLXRecord& /*normItem*/) const { return "true"; }
    virtual void executeHS(KPFProgressScope& progress) = 0;

    void initialize() override;
    std::vector<WLXView> createViews() override;

    IKPFJobService& job() const { return *getJobService(); }
    /// Empty when the file lacks it.
    WLXTable workTable(const char* name) const { return m_workModel.findTable(name); }
    bool isListed(const char* dictionary, const QString& code) const;
    QString regionSettingFile(const QString& name) const;
    /// Keeps the prices of the project's resources that pass the test.
    void copyResources(const WLXFilterRecordEvent& isWanted) const;

    using DictionaryTest = std::function<bool(const char* dictionary, const QString& rootCode)>;
    /// The item's details that hold a dictionary mix in m3. An item without a mixer buys its mix ready-made, and
    /// gives none where `needsMixer` holds. Where the test answers by the code alone, whatever the item,
    /// `answersByCode` lets the items that share a resource ask about it once while the work items are made.
    WLXRecordList findMixes(const WLXRecord& normItem, const DictionaryTest& isInDictionary, bool needsMixer,
                            bool answersByCode = false) const;
    bool isRevisedSelection() const;

    /// What the rules ask of the project for every item. No item changes the answer.
    enum class ProjectFact { Only2018Series, SeriesNeedsMixer, OldNormDBSelect, RevisedSelection, ShowsConversions };
    /// Asked once while the work items are made, and every time otherwise.
    bool projectFact(ProjectFact fact, const std::function<bool()>& ask) const;
    /// The revised municipal and antique books leave the mixer out of most items.
    bool isMixerWaived(const WLXRecord& normItem) const;

private:
    /// What the dictionaries make of a resource.
    struct ResourceRole
    {
        bool isListedMix = false;
        bool isInM3 = false;
        bool isMixer = false;
    };
    ResourceRole roleOf(const WLXRecord& resource, const DictionaryTest& isInDictionary, bool takesTargets) const;

    void initData();
    void addTempData(const WLXRecord& normItem, const WLXRecordList& details);
    WLXRecord addTempNormTblData(const WLXRecord& normItem);
    /// The work item's rows of the project item's details, one for each mix; gives how many rows it made.
    int addTempLMMTblData(const WLXRecord& workItem, const WLXRecord& normItem, const WLXRecordList& details);
    WLXRecord firstTarget(const WLXRecord& workItem, const WLXRecord& normItem, const QString& code) const;
    void addTempParent(const WLXRecord& original, const WLXRecord& copy, const char* table);

    /// What the dictionaries answered while the work items are made: they stand still meanwhile, and most items ask
    /// the same codes again. Empty at any other time.
    struct Answers
    {
        /// One dictionary's answers by code; the few dictionaries are told apart by their names.
        struct Listing
        {
            QByteArray dictionary;
            bool isGrowing = false;
            QHash<QString, bool> listed;
        };

        bool isOn = false;
        std::map<ProjectFact, bool> facts;
        std::vector<Listing> listings;
        /// By condition and code.
        QHash<std::pair<QString, QString>, WLXRecord> firstTargets;
        /// By resource id.
        QHash<int, ResourceRole> roles;
    };

    WLXModel m_workModel;
    mutable Answers m_answers;
};

/// The target column shows its placeholder as an empty cell, and is the only one that can be filled down.
class KPFDorvaConvGridEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaConvGridEventHandler(const KPFDorvaConvGridFrame& frame)
        : m_dictionary(frame.getTempModel().findTable(kMortarDict))
    {
    }

    void onQueryCanFill(const WLXGridRect& range, bool& canFill, bool& handled) override;
    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;

protected:
    bool hasCaption(const WLXGridCell& cell, const QString& caption) const;
    /// The dictionary row whose field holds, as entered, what was entered in the target column of a work row; empty
    /// when nothing was entered there.
    WLXRecord enteredDictionaryRow(const WLXGridCell& cell, const QVariant& value, const char* field) const;

    const WLXTable m_dictionary;

private:
    struct Entered
    {
        QVariant value;
        const char* field = nullptr;
        WLXRecord row;
    };
    mutable std::optional<Entered> m_lastEntered;
};
