/*
 * Decides from the stored settings whether an installation is legacy or a member one, and writes
 * only what that case needs. run asks isLegacy first, then either stamps an upgrade or fills in a
 * missing mode and keep-from date, and returns what notice reads back. The pending flag sits in
 * the settings store, so notice keeps returning the upgrade until acknowledge or finish removes
 * the flag.
 */
#include "core/MemberMigration.h"

#include "core/Tab.h"
#include "core/UIState.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

const QStringList MemberMigration::legacyMarkers = {
    QStringLiteral("syncDir"),   QStringLiteral("folders"),  QStringLiteral("lastOkPassStart"), QStringLiteral("releaseRoots"),
    QStringLiteral("interval"),  QStringLiteral("minAge"),   QStringLiteral("transfers"),       QStringLiteral("enabled"),
    QStringLiteral("pluginLog"), QStringLiteral("webURL"),   QStringLiteral("thumbs"),          QStringLiteral("notify"),
    QStringLiteral("deleteWarnDay"), QStringLiteral("alertSound"),
};

namespace {

std::optional<QString> storedText(const SettingsStore& settings, const QString& key)
{
    const QVariant v = settings.value(key);
    // A value of another type counts as no stored mode, so the marker keys or the member default
    // decide instead.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

} // namespace

MemberMigration::MemberMigration(SettingsStore& settings, Clock now)
    : m_settings(settings)
    , m_now(std::move(now))
{
}

bool MemberMigration::isLegacy(const SettingsStore& settings)
{
    if (const std::optional<QString> mode = storedText(settings, modeKey))
        return *mode == legacyMode;
    for (const QString& key : legacyMarkers) {
        if (settings.contains(key))
            return true;
    }
    return false;
}

std::optional<UpgradeNotice> MemberMigration::run()
{
    const QDateTime now = m_now();
    if (isLegacy(m_settings)) {
        migrateLegacy(now);
    } else {
        if (!storedText(m_settings, modeKey))
            m_settings.setValue(modeKey, memberMode);
        // Starts at local midnight, not at the current moment: a first start at 14:30 still covers
        // photos from that morning.
        if (!m_settings.date(keepFromKey))
            m_settings.setValue(keepFromKey, now.toLocalTime().date().startOfDay());
    }
    return notice();
}

void MemberMigration::migrateLegacy(const QDateTime& now)
{
    const std::optional<QDateTime> upgradedAt = m_settings.date(upgradeAtKey);
    const std::optional<QDateTime> lastPass = m_settings.date(legacyPassKey);
    // With an upgrade stamped at 10:00, a last pass at 09:00 or exactly 10:00 changes nothing,
    // while one at 11:00 moves the keep-from date to now and raises the notice again.
    if (!upgradedAt || (lastPass && *lastPass > *upgradedAt)) {
        m_settings.setValue(keepFromKey, now);
        m_settings.setValue(upgradeAtKey, now);
        m_settings.setValue(pendingKey, true);
    }
    // The mode is left as it is: the older version may still run beside this
    // one, and a successful pass of it since the last migration migrates again.
}

std::optional<UpgradeNotice> MemberMigration::notice() const
{
    if (!m_settings.boolean(pendingKey))
        return std::nullopt;
    // The upgrade time is preferred, then the keep-from date, then the current time, so a pending
    // flag yields a notice even when both dates are missing.
    const QDateTime at = m_settings.date(upgradeAtKey).value_or(m_settings.date(keepFromKey).value_or(m_now()));
    return UpgradeNotice{at, m_settings.string(ftpJobKey).value_or(QString()).trimmed()};
}

void MemberMigration::acknowledge()
{
    m_settings.remove(pendingKey);
}

void MemberMigration::finish(UIState& ui)
{
    acknowledge();
    ui.setUpgrade(std::nullopt);
    ui.setTab(Tab::overview);
}

std::optional<QUrl> MemberMigration::adminAppURL(const QStringList& applicationDirs)
{
    const QString entry = adminAppId + QStringLiteral(".desktop");
    for (const QString& dir : applicationDirs) {
        const QFileInfo file(dir + QLatin1Char('/') + entry);
        if (file.isFile())
            return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return std::nullopt;
}

std::optional<QUrl> MemberMigration::adminAppURL()
{
    return adminAppURL(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}
