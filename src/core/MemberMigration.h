#pragma once

#include "core/UpgradeNotice.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class SettingsStore;
class UIState;

// Start-up migration of an older installation, which ran in a mode of its own
// ("rclone") and did the studio's administration as well. Runs once per start,
// before any service reads the settings: a new installation is marked as a
// member installation with a keep-from date (photos from before it are never
// sent); a legacy installation is moved over once, and again whenever the
// older version ran a successful pass since, which leaves a notice pending
// until the user confirms it. A legacy installation keeps its mode, so it
// stays legacy at every start.
//
// An existing keep-from date of a member installation is never moved. The
// first start of this application stores the member mode, so its own
// settings (many of them share the older version's keys) never make it
// look legacy.
class MemberMigration {
public:
    using Clock = std::function<QDateTime()>;

    static inline const QString modeKey = QStringLiteral("vorbelMode");
    static inline const QString legacyMode = QStringLiteral("rclone");
    static inline const QString memberMode = QStringLiteral("web");
    static inline const QString upgradeAtKey = QStringLiteral("r5UpgradeAt");
    static inline const QString pendingKey = QStringLiteral("r5UpgradePending");
    static inline const QString keepFromKey = QStringLiteral("webKeepFrom");
    static inline const QString legacyPassKey = QStringLiteral("lastOkPassStart");
    static inline const QString ftpJobKey = QStringLiteral("ftpJob");
    // Keys the older version stored; without a stored mode, any of them marks
    // a legacy installation.
    static const QStringList legacyMarkers;
    // The desktop entry of the separate administrator application.
    static inline const QString adminAppId = QStringLiteral("app.vorbel.admin");

    MemberMigration(SettingsStore& settings, Clock now);

    // A stored mode decides on its own ("rclone", exact case); without one,
    // any legacy marker key holding a value marks a legacy installation.
    static bool isLegacy(const SettingsStore& settings);

    // Migrates as described above and returns the pending notice, if any.
    std::optional<UpgradeNotice> run();
    // The pending notice, or none.
    std::optional<UpgradeNotice> notice() const;
    // Removes the pending flag and nothing else.
    void acknowledge();
    // Removes the pending flag, closes the notice and shows the overview.
    void finish(UIState& ui);

    // The administrator application's desktop entry in the first of
    // `applicationDirs` that holds one; none when it is not installed.
    static std::optional<QUrl> adminAppURL(const QStringList& applicationDirs);
    static std::optional<QUrl> adminAppURL();

private:
    void migrateLegacy(const QDateTime& now);

    SettingsStore& m_settings;
    Clock m_now;
};
