#include "Host/Project/KPFContext.h"

#include "Host/Base/KPFFiles.h"

#include <QSettings>
#include <QStringList>

namespace {

// The application's name, under which the user's settings are kept.
constexpr char kOrganization[] = "Dorva";
constexpr char kApplication[] = "Workbench";

} // namespace

KPFSettings::KPFSettings()
    : m_store(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication))
{
}

KPFSettings::~KPFSettings() = default;

QVariant KPFSettings::value(const QString& section, const QString& key, const QVariant& fallback) const
{
    return m_store->value(section + '/' + key, fallback);
}

void KPFSettings::setValue(const QString& section, const QString& key, const QVariant& value)
{
    m_store->setValue(section + '/' + key, value);
}

void KPFSettings::clear()
{
    m_store->clear();
}

QString KPFSettings::fileName() const
{
    return m_store->fileName();
}

IKPFContextService::IKPFContextService(const QString& installationPath)
    : m_installationPath(installationPath.endsWith('/') ? installationPath : installationPath + '/'),
      m_regionName(readJsonFile(m_installationPath + "Installation.json", "Installation").value("region").toString()),
      m_normDBList(m_installationPath + "NormLibrary\\")
{
}

QString KPFInstallPathUtils::getJOVRegionPath(const IKPFContextService& context)
{
    return context.installationPath() + "Regions\\" + context.regionName() + '\\';
}

qint64 KPFInstallPathUtils::versionStrToInt64(const QString& version)
{
    const QStringList parts = version.trimmed().split('.');
    if (parts.size() > 4)
        return -1;
    qint64 number = 0;
    for (int index = 0; index < 4; ++index) {
        bool ok = true;
        const uint part = index < parts.size() ? parts[index].toUInt(&ok) : 0;
        // The first part stays below the sign bit.
        if (!ok || part > (index == 0 ? 0x7fffu : 0xffffu))
            return -1;
        number = (number << 16) | part;
    }
    return number;
}
