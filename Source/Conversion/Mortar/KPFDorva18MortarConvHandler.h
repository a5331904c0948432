#pragma once

#include "Source/Conversion/Common/KPFDorvaConvHandler.h"

#include <array>

/// Converts the mortar of one norm item by the rules of the 2018 books, and is the base of all other mortar rules.
class KPFDorva18MortarConvHandler : public KPFDorvaConvHandler
{
public:
    using KPFDorvaConvHandler::KPFDorvaConvHandler;

protected:
    void convertItem(WLXRecordList rows) override;
    QString convShortRemark(const WLXRecord& destRes) const override;
    QString replacementMark() const override;
    QString deductionMark() const override;
    void dealDeductionCLConv(double usage, const QString& destCode) override;
    void dealwithOtherConv(const WLXRecord& row, const QString& destCode) override;

    /// Empties every detail of the mixer, which ready-made mortar has no use for.
    void deductLaborAndWholeMixer(double labor, const QString& mixerCode);

private:
    enum class Undo { None, Cancel, Switch };

    bool hasKindFlags() const { return workTable(ptnLMMDetail).hasField(MortarKind::BuildingTrade); }
    bool marksRecords() const;
    bool is2018Series() const;
    bool tellsDryFromWet() const { return isOneOf(normDBID(), mortarDeduction2018DBIDs); }
    WLXRecord getMortarDictRec(const QString& code) const;
    WLXRecord findMortarDictRec(const QString& code, int dbID) const;

    Undo undoAskedBy(const WLXRecordList& rows, bool isCancelled) const;
    bool undoEarlier(Undo undo, KPFDorvaReplacements& origin);
    void dealNormDes() const;
    void dropUnchangedRows(WLXRecordList& rows) const;
    /// Notes the kind of the row's target on its item.
    void noteTargetKind(const WLXRecord& target) const;
    /// The root code of the detail's resource.
    QString rootCodeOfResource(const WLXRecord& detail) const;

    // Neither the project's series nor the dictionaries change during a run, and its items share their mortars.
    mutable std::optional<bool> m_marksRecords;
    mutable std::optional<bool> m_is2018Series;
    /// By root code and database.
    mutable QHash<std::pair<QString, int>, WLXRecord> m_mortars;
    /// The codes last asked for, as given: the steps of one row ask for its mix and its target again and again.
    struct AskedMortar
    {
        QString code;
        int dbID = 0;
        WLXRecord mortar;
    };
    mutable std::array<std::optional<AskedMortar>, 2> m_lastAsked;
    mutable size_t m_lastAskedNext = 0;
    /// By resource id. No step of a run changes a resource's code.
    mutable QHash<int, QString> m_rootCodes;
};

/// Prefabricated members bedded in grout instead of mortar.
class KPFDorva18ZPSConvertConvHandler : public KPFDorva18MortarConvHandler
{
public:
    using KPFDorva18MortarConvHandler::KPFDorva18MortarConvHandler;

protected:
    QString convShortRemark(const WLXRecord&) const override { return ConvSuffix::Grout; }
    void dealwithOtherConv(const WLXRecord& row, const QString& destCode) override;
};

/// The repair and maintenance books price dry-mixed mortar, and convert it to site-mixed or wet-mixed.
class KPFDorva21ConvertConvHandler : public KPFDorva18MortarConvHandler
{
public:
    using KPFDorva18MortarConvHandler::KPFDorva18MortarConvHandler;

protected:
    QString convShortRemark(const WLXRecord& destRes) const override;
    void dealwithOtherConv(const WLXRecord& row, const QString& destCode) override;

private:
    void mergeMixers();
};
