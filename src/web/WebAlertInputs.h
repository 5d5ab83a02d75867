#pragma once

#include "core/Health.h"
#include "ftp/FTPRoute.h"
#include "web/StudioInfo.h"
#include "web/TetherBurst.h"
#include "web/UploaderSnapshot.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A reason the studio or the web side holds this machine's photos back,
// named after the notice that explains it.
struct StudioStop {
    enum class Kind {
        badKey, paused, blocked, suspended, appBelowMin, quotaBytes, pdpaRequired, quotaJobs,
        deviceLimit, deviceRevoked, otherInstance
    };
    StudioStop(Kind kind, std::optional<QUrl> url = std::nullopt, qint64 max = 0)
        : kind(kind), url(std::move(url)), max(max)
    {
    }

    Kind kind;
    std::optional<QUrl> url; // appBelowMin: the download page
    qint64 max = 0;          // deviceLimit: machines allowed, 0 when unknown
    bool operator==(const StudioStop&) const = default;
};

// The title and detail of the notice of a stop.
struct StopWords {
    QString title;
    QString detail;
    bool operator==(const StopWords&) const = default;
};

// Words a stop with the notices' texts for a studio record. Without it (or
// when it gives empty texts) the alerts show their own texts.
using StopWording = std::function<StopWords(const StudioStop& stop, const std::optional<StudioInfo>& studio)>;

// What the silence test reads of the FTP receiver.
struct SilenceFTP {
    bool enabled = false;
    FTPRoute route = FTPRoute::lightroom;
    std::optional<QDateTime> lastReceived;
    bool operator==(const SilenceFTP&) const = default;
};

// The web side's share of the alert conditions: a login page in the way, a
// studio or machine that may not send, stuck uploads and a silent Lightroom.
struct WebAlertInputs {
    std::optional<QDateTime> captiveSince;
    std::optional<QDateTime> blockedSince;
    QString blockedTitle; // empty: the alert's own title
    QString blockedFix;
    std::optional<QDateTime> stuckSince;
    int pending = 0;
    std::optional<QDateTime> pluginSilentSince;
    bool pluginSilentTether = false; // shots arrive in Lightroom from the tether cable
    std::optional<QDateTime> deviceSince;
    QString deviceTitle;
    QString deviceFix;

    // Since when Lightroom has been silent although photos are coming, and
    // whether the tether folder is their source; none when it is not, and
    // always none where no plug-in can be at work (health.pluginPossible).
    struct Silence {
        QDateTime since;
        bool tether = false;
        bool operator==(const Silence&) const = default;
    };

    static WebAlertInputs make(const UploaderSnapshot& snapshot, const std::optional<StudioInfo>& studio,
                               const Health& health, const std::optional<SilenceFTP>& ftp, const QDateTime& now,
                               const std::optional<TetherBurst>& tether, const std::optional<QDateTime>& dismissedAt,
                               const StopWording& wording);
    static std::optional<Silence> pluginSilence(const UploaderSnapshot& snapshot, const Health& health,
                                                const std::optional<SilenceFTP>& ftp,
                                                const std::optional<TetherBurst>& tether,
                                                const std::optional<QDateTime>& dismissedAt, const QDateTime& now);
    // The stop that the uploader's refused-device state stands for.
    static StudioStop deviceStop(bool revoked, const std::optional<StudioInfo>& studio);

    bool operator==(const WebAlertInputs&) const = default;
};
