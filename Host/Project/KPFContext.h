#pragma once

#include "Host/Project/KPFNormCatalog.h"
#include "Host/Project/KPFValues.h"

#include <QVariant>

#include <memory>

class QSettings;

class IKPFBidService;
class IKPFJobService;
class IZKRService;

inline constexpr char sopcOther[] = "Other";

/// The user's settings by section and key. They live in the user's settings under the application's name, so that
/// they outlast the program; a program that must not touch them points QSettings' user folder elsewhere first.
class KPFSettings
{
public:
    KPFSettings();
    ~KPFSettings();
    Q_DISABLE_COPY_MOVE(KPFSettings)

    QVariant value(const QString& section, const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& section, const QString& key, const QVariant& value);
    /// Forgets every setting of the user.
    void clear();
    /// The file that keeps them.
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_store;
};

/// What all open projects share: the installation, its norm library and the settings. It outlives them.
class IKPFContextService
{
public:
    explicit IKPFContextService(const QString& installationPath);
    virtual ~IKPFContextService() = default;

    /// With its last separator.
    QString installationPath() const { return m_installationPath; }
    QString regionName() const { return m_regionName; }
    KPFNormDBList& normDBList() { return m_normDBList; }
    KPFSettings& settings() { return m_settings; }
    ProductEdition productEdition() const { return m_productEdition; }
    void setProductEdition(ProductEdition edition) { m_productEdition = edition; }

    /// Gives a project that was just made or opened its features and its regional plug-ins.
    virtual void startService(IKPFJobService& job) = 0;
    virtual void startService(IKPFBidService& bid) = 0;
    /// After a unit project has been read from a file and started.
    virtual void serviceOpened(IKPFJobService& /*job*/) {}
    /// Gives a new-project wizard its hook lists and the region's answers.
    virtual void startWizard(IZKRService& wizard) = 0;

private:
    QString m_installationPath;
    QString m_regionName;
    KPFNormDBList m_normDBList;
    KPFSettings m_settings;
    ProductEdition m_productEdition = ProductEdition::Full;
};

/// Folders of the installation, each with its last separator, so that a relative file name can follow directly.
class KPFInstallPathUtils
{
public:
    /// A version text such as "6.3000.1.10" as one number, so that versions compare part by part as numbers; at most
    /// four parts, each below 65536. -1 for a text that is no version.
    static qint64 versionStrToInt64(const QString& version);
    static QString getJOVRegionPath(const IKPFContextService& context);
    /// The same for an installation folder and a region's name.
    static QString getJOVRegionPath(const QString& dataRoot, const QString& regionName)
    {
        return dataRoot + "Regions\\" + regionName + '\\';
    }
    static QString getRegionWLXPath(const IKPFContextService& context)
    {
        return getJOVRegionPath(context) + "WLXFiles\\";
    }
    static QString getRegionWLFPath(const IKPFContextService& context)
    {
        return getJOVRegionPath(context) + "WLFFiles\\";
    }
    /// The grid settings of the host's own screens.
    static QString getHostWLFPath(const IKPFContextService& context)
    {
        return context.installationPath() + "Screens\\";
    }
};
