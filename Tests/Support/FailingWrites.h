#pragma once

#include "Host/Engine/WLX.h"

/// Counts the writes to some models, and makes the one of a given number fail as a full disk or a fault would.
/// Number 0 lets every write pass. Writes made while triggers are paused are neither counted nor failed.
class FailingWrites : public WLXBeforeUpdateFieldImpl,
                      public WLXBeforeInsertRecordImpl,
                      public WLXBeforeDeleteRecordImpl
{
public:
    FailingWrites(const std::vector<WLXModel>& models, int failing);
    ~FailingWrites() override;
    Q_DISABLE_COPY_MOVE(FailingWrites)

    int count() const { return m_count; }

    void beforeUpdateField(WLXField&, const WLXValue&, bool*) override { write(); }
    void beforeInsertRecord(WLXRecord&, bool*) override { write(); }
    void beforeDeleteRecord(WLXRecord&, bool*) override { write(); }

private:
    void write();

    const int m_failing;
    int m_count = 0;
    std::vector<std::function<void()>> m_detachments;
};
