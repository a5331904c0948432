#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The lines of one index analysis of one bid node: the region's lines of that kind, with the values saved in the
/// bid, or their defaults the first time. The dialog edits a working copy; saving replaces the node's saved lines.
class KPF_DORVA_EXPORT KPFDorvaIndexAnalysisData
{
public:
    KPFDorvaIndexAnalysisData(IKPFBidService* bid, int kind);

    void openTables();
    void initTitles();
    void loadRows();
    void saveRows();

    QString templateModelPath() const;
    void appendRows(const WLXRecordList& source, const WLXTable& target) const;
    void copyTemplateRows(const WLXTable& source, const WLXTable& target, const QString& filter) const;

    IKPFBidService* bidService() const { return m_bid; }
    int kind() const { return m_kind; }
    /// Empty when the region's file could not be loaded.
    WLXModel templateModel() const { return m_template; }
    WLXTable workingRows() const { return m_workingRows; }
    WLXTable templateTitles() const { return m_templateTitles; }
    /// The choices of a working line.
    QStringList choices(const WLXRecord& line) const;

private:
    void prefillBuildingArea() const;
    void pointChoicesAtWorkingRows() const;

    WLXModel m_template;
    WLXTable m_projectRows;
    WLXTable m_projectTitles;
    WLXTable m_templateTitles;
    WLXTable m_dictionary;
    WLXTable m_workingRows;
    WLXTable m_dropDown;
    IKPFBidService* m_bid;
    int m_kind;
    int m_nodeID;
    bool m_firstAnalysis = true;
};
