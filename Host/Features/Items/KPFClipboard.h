#pragma once

#include "Host/Project/KPFProject.h"

#include <functional>

inline constexpr char c_sBQItemFmtStr[] = "MultiVersion_清单项";
inline constexpr char c_sBQItemTitleFmtStr[] = "MultiVersion_清单计价分部";

/// Has the last word on what a copy of one kind of row puts on the clipboard.
class IKPFCopyHandler
{
public:
    IKPFCopyHandler(QString format, QString tableName) : format(std::move(format)), tableName(std::move(tableName)) {}
    virtual ~IKPFCopyHandler() = default;

    /// Whether rows of this kind may be copied at all; the host copies any.
    virtual bool needHandled(const WLXRecordList& /*records*/) { return true; }
    virtual void afterCopy(const WLXModel& /*clipboardModel*/) {}

    const QString format;
    const QString tableName;
};

struct KPFCopyBQItemHandler : IKPFCopyHandler
{
    KPFCopyBQItemHandler() : IKPFCopyHandler(c_sBQItemFmtStr, ptnFBFXBQItem) {}
};

struct KPFCopyBQItemTitleHandler : IKPFCopyHandler
{
    KPFCopyBQItemTitleHandler() : IKPFCopyHandler(c_sBQItemTitleFmtStr, ptnFBFXBQItemTitle) {}
};

/// Rows of a unit project with all that stands below them, to be pasted into the same project.
class IKPFClipboard
{
public:
    IKPFClipboard();

    /// Takes the place of the handler of the same format, if there is one.
    void replaceHandler(std::unique_ptr<IKPFCopyHandler> handler);
    void addHandler(std::unique_ptr<IKPFCopyHandler> handler) { m_handlers.push_back(std::move(handler)); }
    /// Takes out every handler of the format, compared without regard to case.
    void removeHandler(const QString& format);
    /// In the order in which they are asked.
    QList<IKPFCopyHandler*> handlers() const;

    /// Rows below the copied ones that the filter declines stay behind, with what stands below them.
    void setRowFilter(std::function<bool(const WLXRecord&)> filter) { m_filter = std::move(filter); }
    /// Takes the rows of the first one's table, and gives them; nothing when a handler of that table declines them.
    WLXRecordList copy(const WLXRecordList& rows);
    /// The table of the copied rows; empty while there are none.
    WLXTable sourceTable() const { return m_sourceTable; }
    /// Appends the rows under the parent, which may be a measure, and gives the first. All or nothing.
    WLXRecord paste(const WLXRecord& parent);
    /// What copy() took, masters before their details; empty before the first copy.
    WLXModel model() const { return m_model; }
    /// A table of the model that holds what is entered in the source table, and calculates nothing.
    static WLXTable addHoldingTable(const WLXModel& model, const WLXTable& source);

private:
    void take(const WLXRecord& row);

    std::vector<std::unique_ptr<IKPFCopyHandler>> m_handlers;
    std::function<bool(const WLXRecord&)> m_filter;
    WLXModel m_model;
    WLXTable m_sourceTable;
    /// The clipboard model's records, masters before their details, and those of them that the user chose.
    WLXRecordList m_rows;
    WLXRecordList m_tops;
};
