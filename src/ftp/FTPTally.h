#pragma once

#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPStats.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Today's counters of the server and of each camera, and their roll to a
// new day: every change first passes to the day of the clock.
class FTPTally final : public QObject {
    Q_OBJECT
public:
    explicit FTPTally(std::function<QDateTime()> now, QObject* parent = nullptr);

    // Photos and drops a run before this one had today, read back from the
    // FTP log, so that today's counts go on after a restart like the count
    // of sent photos does.
    struct Earlier {
        QString day;              // "yyyy-MM-dd"
        qint64 received = 0;      // camera photos logged that day
        QList<double> seconds;    // their transfer times, oldest first
        qint64 drops = 0;         // counted drops logged that day
        bool operator==(const Earlier&) const = default;
    };
    // The "upload" lines and the drops of logged-in sessions in the log
    // `lines` (oldest first), stamped on the day of `now`. The lines are
    // those written before this run's first: read on the log's writer ahead
    // of them, never told apart by their stamps, which a run started within
    // the same second shares.
    static Earlier earlier(const QStringList& lines, const QDateTime& now);
    // Adds an earlier run's photos and drops to today's counters (nothing on another day).
    void resume(const Earlier& earlier);

    FTPStats stats() const { return m_stats; }
    FTPCameraLedger ledger() const { return m_ledger; }

    // Passes to the day of the clock: today's counters start again.
    void roll();

    // A camera logged in; true for the first camera login of the run.
    bool login(const QString& ip);
    // No camera is logged in any more.
    void noCamera();
    void logout(const QString& ip);
    void drop(const QString& ip);
    // A file was stored (from any peer); its transfer time when known.
    void received(const QString& safeName, std::optional<double> seconds);
    // A file from a camera was stored.
    void cameraReceived(const QString& ip, qint64 bytes, double seconds, const QString& safeName);
    void setPending(qint64 pending);
    // The inbox's listing on `route`: its files are `pending` on the
    // Lightroom route and `leftInInbox` on the direct route.
    void setInboxCount(FTPRoute route, qint64 files);
    // The inbox is listed anew: its files are not known until then.
    void forgetInboxCount();

signals:
    void statsChanged();
    void ledgerChanged();

private:
    void setStats(const FTPStats& stats);
    void setLedger(const FTPCameraLedger& ledger);

    const std::function<QDateTime()> m_now;
    FTPStats m_stats;
    FTPCameraLedger m_ledger;
    QList<double> m_durations; // transfer seconds of today's last files
    QString m_dayStamp;
};
