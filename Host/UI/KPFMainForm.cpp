#include "Host/UI/KPFMainForm.h"

#include "Host/Project/KPFProject.h"

#include <QFileInfo>

namespace {

IKPFMainForm* g_current = nullptr;

} // namespace

IKPFMainForm::IKPFMainForm() : m_previous(std::exchange(g_current, this)) {}

IKPFMainForm::~IKPFMainForm()
{
    if (g_current == this)
        g_current = m_previous;
}

IKPFMainForm* IKPFMainForm::current()
{
    return g_current;
}

bool IKPFMainForm::isFileOpened(const QString& path, int /*kind*/)
{
    return IKPFBidService::isOpened(path);
}

QString IKPFFileObject::workingFolder() const
{
    const QFileInfo file(m_bidPath);
    return file.path() + '/' + file.completeBaseName() + "/工作/";
}

QString IKPFFileObject::bdsFolder() const
{
    const QFileInfo file(m_bidPath);
    return file.path() + '/' + file.completeBaseName() + "/标准接口/";
}
