#pragma once

#include "web/ApiError.h"
#include "web/EventMeta.h"
#include "web/StudioInfo.h"
#include "web/UploaderConfig.h"
#include "web/UploaderState.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What holds the uploader back between passes: the back-off ladder of
// consecutive offline passes, the failures of the last 24 hours, the blocks a
// refusal of the studio leaves (studio state, machine, key), the windows in
// which events, full photos or one event are not tried, the size limit of a
// photo and the job folders the back end refused. Every window is an end time
// that holds only while it is at most 660 seconds away, so a clock that jumps
// never holds work back for long. Used on the uploader's thread.
class UploaderLimits {
public:
    // How a pass error ends the pass: its state and the back-off after it.
    struct Stop {
        UploaderState state = UploaderState::backoff;
        std::optional<double> backoff; // seconds
        bool operator==(const Stop&) const = default;
    };

    explicit UploaderLimits(const UploaderConfig& config);

    // An end time holds back work at `t` only while 0 < until - t <= 660 seconds.
    static bool running(const std::optional<QDateTime>& until, const QDateTime& t);

    // Counts a failure of a pass and decides what it stops: a refusal of the
    // studio also blocks the next passes for a while. None: the pass goes on.
    std::optional<Stop> passError(const ApiError& error);
    void noteFailure();
    // Failures of the last 24 hours (older ones are forgotten here).
    int failures24h();
    const QList<QDateTime>& failures() const { return m_failures; }

    // The ladder: a pass that stopped offline or on a transient back end error
    // climbs it; a success or a change of network starts it over.
    void climb() { ++m_offlineStreak; }
    void resetLadder() { m_offlineStreak = 0; }
    int offlineStreak() const { return m_offlineStreak; }

    // The studio's refusal that holds passes back for a while (not a full pass).
    const std::optional<UploaderState>& blockedState() const { return m_blockedState; }
    const std::optional<QDateTime>& blockedUntil() const { return m_blockedUntil; }
    bool blockHolds() const { return m_blockedState && running(m_blockedUntil, now()); }
    void clearBlock();

    // This machine refused by the studio; holds until the studio record lifts it.
    const std::optional<UploaderState>& deviceBlock() const { return m_deviceBlock; }
    void setDeviceBlock(UploaderState state) { m_deviceBlock = state; }

    // A key the back end refused, by its hash: passes with it wait 10 minutes.
    void refuseKey(std::optional<size_t> hash);
    bool keyRefused() const { return m_badKeyHash.has_value(); }
    bool keyStillRefused(const std::optional<size_t>& hash) const;
    void forgetRefusedKey();

    // Applies a new studio record: lifts the blocks and windows it ends.
    // True when it lifted the machine's block.
    bool studioChanged(const StudioInfo& studio);
    // Events of the web that are not about to be deleted are open again.
    void noteMetas(const QList<EventMeta>& metas);

    // The windows.
    const std::optional<QDateTime>& quotaJobsUntil() const { return m_quotaJobsUntil; }
    void setQuotaJobsUntil(std::optional<QDateTime> until) { m_quotaJobsUntil = std::move(until); }
    bool newEventsHeld() const { return running(m_quotaJobsUntil, now()); }
    void holdClosingJob(const QString& folder);
    bool closingJobHeld(const QString& folder) const;
    const std::optional<QDateTime>& quotaBytesUntil() const { return m_quotaBytesUntil; }
    void setQuotaBytesUntil(std::optional<QDateTime> until) { m_quotaBytesUntil = std::move(until); }
    bool fullPhotosHeld() const { return running(m_quotaBytesUntil, now()); }
    const QHash<QString, QDateTime>& closedUntil() const { return m_closedUntil; }
    void setClosedUntil(const QString& code, const QDateTime& until) { m_closedUntil.insert(code, until); }
    bool isClosed(const QString& code) const;

    // The size limit of a photo, in units of 1,048,576 bytes: the studio's
    // when it changes, or the one a refusal named.
    int tooLargeMB() const { return m_tooLargeMB; }
    void noteStudioLimit(qint64 maxFileMB);
    void noteRefusedSize(std::optional<qint64> limitMB);

    // Job folders the back end refused as names.
    const QSet<QString>& badFolders() const { return m_badFolders; }
    void refuseFolder(const QString& folder) { m_badFolders.insert(folder); }

    QDateTime now() const { return m_config.clock(); }

private:

    const UploaderConfig& m_config;
    QList<QDateTime> m_failures;
    int m_offlineStreak = 0;
    std::optional<UploaderState> m_blockedState;
    std::optional<QDateTime> m_blockedUntil;
    std::optional<UploaderState> m_deviceBlock;
    std::optional<size_t> m_badKeyHash;
    std::optional<QDateTime> m_badKeyRetryAt;
    std::optional<QDateTime> m_quotaJobsUntil;
    QHash<QString, QDateTime> m_closingJobsUntil; // by job key
    std::optional<QDateTime> m_quotaBytesUntil;
    QHash<QString, QDateTime> m_closedUntil;
    int m_tooLargeMB;
    std::optional<int> m_lastStudioMB;
    QSet<QString> m_badFolders;
};
