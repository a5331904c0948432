// The match workspace of the update from a tender file: for each unit project a page per matched table, with the
// matched rows above and the rows that only the bid has below.
#pragma once

#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Host/UI/ZKRDialog.h"

class QTabWidget;

class KPFUpdateOwnerEbiddingURLUtils
{
public:
    static QString eBiddingMatchJobFrameURL() { return "EBiddingMatchJobWorkSpace"; }
};

/// A frame that knows the match result that it shows.
class IKPFEBiddingMatchFrame
{
public:
    virtual ~IKPFEBiddingMatchFrame() = default;
    virtual WLXModel getMatchModel() = 0;
};

/// The nearest frame around a frame; null for the outermost.
ZKRFrame* ownerFrameOf(const QWidget* frame);

/// The match model of the nearest match frame around a frame; empty when there is none.
WLXModel matchModelAround(const QWidget* frame);

/// The workspace of one unit project, or of the bid level.
class KPFEBiddingMatchJobWorkSpaceFrame : public KPFGroupFrame, public IKPFEBiddingMatchFrame
{
    Q_OBJECT

public:
    explicit KPFEBiddingMatchJobWorkSpaceFrame(const KPFUpdateMatch& match) : m_match(match) {}
    WLXModel getMatchModel() override { return m_match.matchModel; }

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;

private:
    KPFUpdateMatch m_match;
};

/// The page of one table.
class KPFEBiddingMatchGroupFrame : public KPFGroupFrame, public IKPFEBiddingMatchFrame
{
    Q_OBJECT

public:
    explicit KPFEBiddingMatchGroupFrame(QString table = {}) : m_table(std::move(table)) {}
    WLXModel getMatchModel() override { return matchModelAround(this); }
    QString table() const { return m_table; }

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;

private:
    QString m_table;
};

/// The matched grid of a page with the page of unmatched rows under it; both show the page's match result.
class KPFEBiddingMatchModuleFrame : public KPFModuleFrame, public IKPFEBiddingMatchFrame
{
    Q_OBJECT

public:
    WLXModel getMatchModel() override { return matchModelAround(this); }

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

/// What the update does with a table's rows, shown for the user's choice.
class KPFEBiddingMatchTableController : public KPFEBiddingMatchController
{
public:
    KPFEBiddingMatchTableController(IKPFBidService* bid, QString table) : m_bid(bid), m_table(std::move(table)) {}
    ZKRVector<WLXView> getMatchWLXViews(const WLXModel& model) override;
    ZKRVector<WLXView> getUnMatchWLXViews(const WLXModel& model) override;
    void compareContent(const WLXRecord& record) override;

private:
    IKPFBidService* m_bid;
    QString m_table;
};

/// The grid of the matched rows.
class KPFEBiddingMatchGridFrame : public ZKRGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("EBiddingMatch.WLF"); }
    virtual std::unique_ptr<KPFEBiddingMatchController> createMatchController();
    KPFEBiddingMatchController* controller();

private:
    std::unique_ptr<KPFEBiddingMatchController> m_controller;
};

class KPFEBiddingMatchSlaveFrame : public KPFGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

/// The grid of the rows that only the bid has.
class KPFEBiddingMatchUnMatchGridFrame : public ZKRGridFrame
{
    Q_OBJECT

protected:
    std::vector<WLXView> createViews() override;
    QString getGridSettingFileName() override { return hostSettingFile("EBiddingMatch.WLF"); }
    virtual std::unique_ptr<KPFEBiddingMatchController> createMatchController();
    WLXModel matchModel() const { return matchModelAround(this); }
    KPFEBiddingMatchController* controller();

private:
    std::unique_ptr<KPFEBiddingMatchController> m_controller;
};

/// The update of the bid from a tender file, as the user goes through it: the file, the match workspaces, the
/// update, its report and the closing tip. False when the bid was not changed.
bool updateFromTenderFile(IZKRUIService* bidWindow, QWidget* parent);

/// The match workspaces of a prepared update; OK applies it.
class KPFEBiddingMatchForm : public ZKRDialog
{
public:
    KPFEBiddingMatchForm(IZKRUIService* bidWindow, QWidget* parent);
    QTabWidget* pages() const { return m_pages; }

private:
    QTabWidget* m_pages;
};

/// The update report: a page per changed table of each unit project.
class KPFUpdateReportForm : public ZKRDialog
{
public:
    KPFUpdateReportForm(IZKRUIService* bidWindow, QWidget* parent);
};
