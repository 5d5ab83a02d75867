#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Today's counters of one camera, keyed by the IP address the server saw.
struct FTPCameraStats {
    QString ip;
    qint64 receivedToday = 0;
    std::optional<double> avgSeconds; // mean of `durations`
    std::optional<qint64> kbps;       // typical speed, KB (1,024 bytes) per second
    qint64 bytesToday = 0;
    qint64 drops = 0;
    std::optional<QDateTime> lastReceived;
    QString lastFile;
    qint64 liveSessions = 0; // logged-in sessions not yet ended
    QDateTime firstSeen;
    QDateTime lastSeen;
    std::optional<QDateTime> lastConnectedAt;
    QList<double> durations; // transfer seconds, oldest first, the last 50
    QList<qint64> speedsAll; // KB/s samples, oldest first, the last 10
    QList<qint64> speedsBig; // samples of files over 1,024 KB, the last 10

    static FTPCameraStats fresh(const QString& ip, const QDateTime& now);

    bool live() const { return liveSessions > 0; }
    // Sets `avgSeconds` and `kbps` from the sample lists.
    void recompute();
    // One entry standing for both (two addresses of one camera).
    static FTPCameraStats merge(const FTPCameraStats& a, const FTPCameraStats& b);

    bool operator==(const FTPCameraStats&) const = default;
};

// The per-camera counters of one day. Lives only in memory.
struct FTPCameraLedger {
    QMap<QString, FTPCameraStats> cams; // IP address -> counters
    QString day;                        // day key of the counters; "" before the first roll

    // "yyyy-MM-dd" of the Gregorian date in the local time zone.
    static QString dayKey(const QDateTime& date);

    // Passes to the day of `now`; true when old counters were dropped.
    bool roll(const QDateTime& now);
    void login(const QString& ip, const QDateTime& now);
    void logout(const QString& ip, const QDateTime& now);
    void drop(const QString& ip, const QDateTime& now);
    void received(const QString& ip, qint64 bytes, double seconds, const QString& file, const QDateTime& now);

    bool operator==(const FTPCameraLedger&) const = default;
};
