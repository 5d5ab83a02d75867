#pragma once

#include "ftp/FTPSessionHost.h"

#include <QObject>
#include <QSet>
#include <QThreadPool>

class FTPEventLog;
class FTPProblem;
class FTPTally;

// The camera sessions of the server: takes new connections, learns of
// logins and ends, counts drops, and serves the sessions as their host.
class FTPSessionBook final : public QObject, public FTPSessionHost {
    Q_OBJECT
public:
    // What a lost connection means to the photographer.
    struct DropInfo {
        bool counts = false; // counts as a drop of the day
        FTPEventKind kind = FTPEventKind::drop;
        QString detail;
        bool operator==(const DropInfo&) const = default;
    };

    FTPSessionBook(FTPSessionTimes times, std::function<QString()> password, std::function<QStringList()> lanIPs,
                   FTPStore& store, FTPTally& tally, FTPProblem& problem, FTPEventLog& events,
                   QObject* parent = nullptr);
    // Ends every session without telling anyone and waits for their data.
    ~FTPSessionBook() override;

    // A camera connected on `port`; the book owns the descriptor.
    void accept(quint16 port, int fd);
    // Closes every session from this side (the server stops).
    void closeAll();
    qsizetype size() const { return m_sessions.size(); }

    static DropInfo dropInfo(const QString& why, bool mid, qint64 kb, const QString& file);

    // FTPSessionHost
    QString password() const override { return m_password(); }
    QStringList lanIPs() const override { return m_lanIPs(); }
    FTPSessionTimes times() const override { return m_times; }
    QThreadPool& pumpPool() override { return m_pumps; }
    void authed(FTPSession* session) override;
    void ended(FTPSession* session, const FTPSessionEnd& end) override;
    void record(FTPEventKind kind, const QString& ip, const QString& detail) override;
    void log(const QString& ip, const QString& kind, const QString& text) override;
    void truncated(const QString& name) override;
    void diskError(const QString& name) override;
    void activeFailed() override;
    std::optional<qint64> storedSize(const QString& safeName) const override;
    QString tempPath(const QString& name) override;
    void store(const FTPStore::Upload& upload, std::function<void(FTPStore::Result)> reply) override;

signals:
    // The first camera login of the run.
    void firstConnect();

private:
    const FTPSessionTimes m_times;
    const std::function<QString()> m_password;
    const std::function<QStringList()> m_lanIPs;
    FTPStore& m_store;
    FTPTally& m_tally;
    FTPProblem& m_problem;
    FTPEventLog& m_events;
    QSet<FTPSession*> m_sessions;
    QThreadPool m_pumps; // upload data: network reads and disk writes
};
