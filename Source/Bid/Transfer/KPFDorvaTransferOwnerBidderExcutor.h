#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRUIService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class QWidget;

/// Turns the open bid into the other party's copy: the owner's tender documents made from a bidder's bid, or a
/// bidder's bid made from the owner's. The copy goes to a file that the user chooses; the open bid stays as it is.
///
/// The steps are fixed here: check, ask for the file, refuse a file that is open, copy the bid, open the copy as a
/// project of its own, adjust it, save it, report and open it. The two directions differ in the adjustments.
class KPF_DORVA_EXPORT KPFDorvaBaseTransferOwnerBidderExcutor
{
public:
    KPFDorvaBaseTransferOwnerBidderExcutor(QWidget* parent, IZKRUIService* uiService, IKPFBidService* bidService);
    virtual ~KPFDorvaBaseTransferOwnerBidderExcutor();
    KPFDorvaBaseTransferOwnerBidderExcutor(const KPFDorvaBaseTransferOwnerBidderExcutor&) = delete;
    KPFDorvaBaseTransferOwnerBidderExcutor& operator=(const KPFDorvaBaseTransferOwnerBidderExcutor&) = delete;

    void execute();
    static bool isFileOpened(IZKRUIService* uiService, const QString& path);

    virtual bool canTransfer() { return true; }
    virtual void dealProjectInfo(const WLXModel& /*model*/) {}
    virtual void dealBidOption(const WLXModel& /*model*/) {}
    virtual void dealOption(const WLXModel& /*model*/) {}
    virtual void dealUnitProjects(const WLXModel& /*model*/) {}
    virtual void clearOutputFolders() {}
    /// Makes the copy at the target, which it replaces whole; a target that existed stays as it was when anything
    /// fails. False when there is no copy, after the user was told why.
    virtual bool transfer(const QString& target);
    virtual QString progressTitle() { return {}; }
    virtual QString targetFilePath() { return {}; }

protected:
    /// The save-as dialog, proposing the open bid's name with the suffix.
    QString chooseTarget(const QString& suffix) const;
    /// The unit projects that have their file, in the order of their nodes.
    QList<int> unitsWithFile(const WLXModel& model) const;
    /// Each unit project of the copy that has its file, with the progress of the unit as the user sees it.
    void forEachUnit(const WLXModel& model, const std::function<void(IKPFJobService&)>& change);
    void removeUnitInterfaceFiles() const;
    /// The folders of the copy's files, made when it takes the target's place.
    QString workingFolder() const;
    QString bdsFolder() const;

    IZKRUIService* m_uiService;
    IKPFBidService* m_bidService;
    /// The opened copy, while the conversion runs.
    IKPFBidService* m_copyService = nullptr;
    IKPFJobService* m_unitService = nullptr;
    QWidget* m_parent;
    QString m_targetPath;

private:
    KPFProgressScope* m_progress = nullptr;
};

class KPF_DORVA_EXPORT KPFDorvaTransferBidderToOwnerExcutor : public KPFDorvaBaseTransferOwnerBidderExcutor
{
public:
    using KPFDorvaBaseTransferOwnerBidderExcutor::KPFDorvaBaseTransferOwnerBidderExcutor;

    bool canTransfer() override;
    void dealProjectInfo(const WLXModel& model) override;
    void dealBidOption(const WLXModel& model) override;
    void dealOption(const WLXModel& model) override;
    void dealUnitProjects(const WLXModel& model) override;
    void clearOutputFolders() override;
    QString progressTitle() override { return "正在生成招标文件"; }
    QString targetFilePath() override { return chooseTarget("-招标"); }
};

class KPF_DORVA_EXPORT KPFDorvaTransferOwnerToBidderExcutor : public KPFDorvaBaseTransferOwnerBidderExcutor
{
public:
    using KPFDorvaBaseTransferOwnerBidderExcutor::KPFDorvaBaseTransferOwnerBidderExcutor;

    void dealBidOption(const WLXModel& model) override;
    void dealUnitProjects(const WLXModel& model) override;
    void clearOutputFolders() override;
    QString progressTitle() override { return "正在生成投标文件"; }
    QString targetFilePath() override { return chooseTarget("-投标"); }
};
