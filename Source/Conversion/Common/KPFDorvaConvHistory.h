#pragma once

#include "Source/Conversion/Common/KPFDorvaConvNames.h"

#include <optional>

/// A conversion string that puts one resource in place of another.
struct KPFDorvaReplacement
{
    static std::optional<KPFDorvaReplacement> parse(const QString& convString);

    QString oldCode;
    QString newCode;
};

using KPFDorvaReplacements = std::vector<KPFDorvaReplacement>;

/// The conversion records of one norm item, and which of them make up an earlier mortar or concrete conversion.
class KPFDorvaConvHistory
{
public:
    using CodeTest = std::function<bool(const QString&)>;

    /// `convResDict` lists the mixes that can be converted.
    KPFDorvaConvHistory(const WLXRecord& normItem, WLXTable convResDict);

    /// All from the first record with the mark to the last, and the replacements by hand that hang on them.
    WLXRecordList marked(const QString& mark, const CodeTest& isDictionaryMix) const;
    /// For conversions older than the marks: all from the first record that passes the test.
    WLXRecordList from(const WLXFilterRecordEvent& isFirst) const;

    /// The item's replacements. One that involves a copy of a resource counts, by its root codes, only when it is ours.
    static KPFDorvaReplacements getOriginMortarCode(const WLXRecord& normItem, const WLXFilterRecordEvent& isOurs);

private:
    void setCorrectNumber();
    WLXRecordList span(int first, int last) const;
    void addReplicateMortar(int last, WLXRecordList& records) const;
    QStringList getExecutedMortarConvMaterials(const QString& mark, const CodeTest& isDictionaryMix) const;

    QList<WLXRecord> m_records;
    WLXTable m_convResDict;
};
