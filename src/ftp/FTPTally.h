#pragma once

#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPDayFigures.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPStats.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Today's counters of the server and of each camera, and their roll to a
// new day: every change first passes to the day of the clock. The server's
// counted photos and drops are kept on disk as they are counted (`kept`),
// so that today's counts go on after a restart like the count of sent
// photos does.
class FTPTally final : public QObject {
    Q_OBJECT
public:
    FTPTally(std::function<QDateTime()> now, FTPDayFigures kept, QObject* parent = nullptr);

    // Reads back what the earlier runs kept of today and adds it to today's
    // counters: on the FTP log's writer, ahead of every line queued after
    // this call (so never a photo of this run), then here.
    void readBack();
    // Adds an earlier run's photos and drops to today's counters (nothing on another day).
    void resume(const FTPDayFigures::Earlier& earlier);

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
    // Keeps a photo just counted in today's figures on disk, once its
    // upload line is in the FTP log: what the log's writer runs then.
    FTPLog::Written keep(std::optional<double> seconds) const;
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
    const FTPDayFigures m_kept;
    FTPStats m_stats;
    FTPCameraLedger m_ledger;
    QList<double> m_durations; // transfer seconds of today's last files
    QString m_dayStamp;
};
