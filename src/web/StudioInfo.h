#pragma once

#include "web/PDPA.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class SettingsStore;

// The studio's state on the back end.
enum class StudioStatus { active, paused, closing, blocked, suspended, removed, unknown };

// Where the application (or the plug-in) stands against the versions the back end publishes.
enum class VersionState { latest, older, belowMin, unknown };

namespace StudioStatuses {
QString rawValue(StudioStatus status);
StudioStatus fromRaw(const QString& text); // exact match; anything else is unknown
// The status as the screens word it (a pill, a checklist line).
QString shown(StudioStatus status);
}

namespace VersionStates {
QString rawValue(VersionState state);
VersionState fromRaw(const QString& text); // exact match; anything else is unknown
}

// The studio's limits.
struct StudioLimits {
    qint64 maxBytes = 26843545600LL; // 25 GiB
    qint64 maxJobs = 60;
    qint64 retentionDays = 60;
    qint64 maxFileMB = 30;
    QString maxEdge = QStringLiteral("2048");
    qint64 maxPhotosPerJob = 0;
    bool unlimited = false;

    static StudioLimits defaults() { return {}; }
    static StudioLimits fromJson(const QJsonObject& o);
    QJsonObject toJson() const;

    bool operator==(const StudioLimits&) const = default;
};

// The version texts the back end publishes.
struct WebVersions {
    QString latestApp;
    QString minApp;
    QString downloadUrl;
    QString latestPlugin;

    static WebVersions empty() { return {}; }
    static WebVersions fromJson(const QJsonObject& o);
    QJsonObject toJson() const;

    bool operator==(const WebVersions&) const = default;
};

// This machine's right to upload.
struct StudioDevice {
    bool allowed = true;
    QString reason;
    std::optional<qint64> max; // machines the studio may use
    std::optional<qint64> used; // machines registered

    // Refused for a reason the application acts on ("limit" or "revoked").
    bool blocked() const;

    static StudioDevice fromJson(const QJsonObject& o);
    QJsonObject toJson() const;

    bool operator==(const StudioDevice&) const = default;
};

// What the application knows about the studio its key belongs to. Read
// leniently: a missing, null or mistyped member gives that field its default
// and never makes the whole record unreadable.
struct StudioInfo {
    QString id;
    QString name;
    QString contact;
    StudioStatus status = StudioStatus::unknown;
    QString statusAt;
    std::optional<QString> reason;
    std::optional<QString> pdpaAcceptedAt;
    std::optional<QString> pdpaVersion;
    bool pdpaRequired = false;
    QString pdpaCurrent = PDPA::appVersion();
    StudioLimits limits;
    qint64 usageBytes = 0;
    qint64 jobsActive = 0;
    qint64 jobsCounted = 0;
    VersionState appState = VersionState::unknown;
    VersionState pluginState = VersionState::unknown;
    WebVersions versions;
    QString today;
    QDateTime fetchedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    std::optional<StudioDevice> device;
    std::optional<QString> pausedReason;
    std::optional<QString> termsVersion;

    bool unlimited() const { return limits.unlimited; }
    // The back end demands a newer agreement before it accepts uploads.
    bool termsBlocked() const { return pdpaRequired && termsVersion.has_value(); }
    QString statusThai() const { return thai(status); }
    static QString thai(StudioStatus status);

    // A record from a reply object, stamped with `now`; nothing when the
    // object cannot be a JSON object (it holds a non-finite number).
    static std::optional<StudioInfo> parse(const QJsonObject& o, const QDateTime& now);

    // Reads the record from JSON; `fetchedAt` comes from the object.
    static StudioInfo fromJson(const QJsonObject& o);
    // The stored form.
    QJsonObject toJson() const;

    // The record stored under "studioInfo", or nothing.
    static std::optional<StudioInfo> load(const SettingsStore& store);
    // Stores the record under "studioInfo", replacing what was there.
    void save(SettingsStore& store) const;

    bool operator==(const StudioInfo&) const = default;
};
