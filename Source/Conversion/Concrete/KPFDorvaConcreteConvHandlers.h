#pragma once

#include "Source/Conversion/Common/KPFDorvaConvHandler.h"

/// Converts the concrete of a norm item. Unlike the mortar conversion it marks every record, and so never has to ask.
class KPFDorva18ConcreteConvHandler : public KPFDorvaConvHandler
{
public:
    using KPFDorvaConvHandler::KPFDorvaConvHandler;

protected:
    void convertItem(WLXRecordList rows) override;
    QString convShortRemark(const WLXRecord&) const override { return ConvSuffix::ReadyConcrete; }
    QString replacementMark() const override { return ConvMark::Concrete; }
    QString deductionMark() const override { return ConvMark::Concrete; }

private:
    using Sources = std::function<QStringList(const WLXRecord& row)>;

    bool holdsDictionaryConcrete(const WLXRecord& row) const;
    Sources undoEarlier();
};

/// The 2018 books price site-mixed concrete: commercial concrete saves labour and the mixer.
class KPFDorva18XJTToSPTConcreteConvHandler : public KPFDorva18ConcreteConvHandler
{
public:
    using KPFDorva18ConcreteConvHandler::KPFDorva18ConcreteConvHandler;

protected:
    void dealDeductionCLConv(double usage, const QString& destCode) override;
};

/// The rail book prices commercial concrete: mixing on site adds labour and a mixer.
class KPFDorva20XJTToSPTConcreteConvHandler : public KPFDorva18ConcreteConvHandler
{
public:
    using KPFDorva18ConcreteConvHandler::KPFDorva18ConcreteConvHandler;

protected:
    QString convShortRemark(const WLXRecord&) const override { return ConvSuffix::SiteConcrete; }
    void dealwithOtherConv(const WLXRecord& row, const QString& destCode) override;
    virtual QString getMixerResCode() const { return "990619010"; }
    virtual double getLaborPerM3() const { return 0.8; }
    virtual double getMixerPerM3() const { return 0.052; }
};

/// So do the repair and the maintenance books, with figures of their own.
class KPFDorva21XJTToSPTConcreteConvHandler : public KPFDorva20XJTToSPTConcreteConvHandler
{
public:
    using KPFDorva20XJTToSPTConcreteConvHandler::KPFDorva20XJTToSPTConcreteConvHandler;

protected:
    QString getMixerResCode() const override { return "990602020"; }
    double getLaborPerM3() const override { return 0.18; }
    double getMixerPerM3() const override { return 0.063; }
};

using KPFDorva22XJTToSPTConcreteConvHandler = KPFDorva21XJTToSPTConcreteConvHandler;

/// Converts the visible work items book by book.
class KPFDorva18ConcreteConvExecuteController
{
public:
    KPFDorva18ConcreteConvExecuteController(KPFProgressScope& progress, IKPFJobService& job)
        : m_progress(progress), m_job(job)
    {
    }

    void initAndExecuteConv(const WLXModel& workModel);

private:
    KPFProgressScope& m_progress;
    IKPFJobService& m_job;
};
