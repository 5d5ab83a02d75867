#pragma once

#include "ftp/FTPSessionHost.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <chrono>

class FTPEventLog;
class FTPProblem;
class FTPTally;
class TcpConnection;

// How many camera sessions the server keeps at once.
struct FTPSessionLimits {
    int sessions = 128;  // in all (fewer when the open-file limit is low)
    int perAddress = 16; // from one address
    int waiting = 16;    // not logged in yet; guests among them make way for a new connection
    int failedLoginWindowMs = 60'000; // failed logins from one address after the first: one line per window
    // A new connection keeps its place this long while it may still send its
    // user name: the newest one always, every one against an address given
    // one more try; such an address keeps its turn in line this long after
    // it was turned away.
    int userGraceMs = 2'000;
};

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

    // `standIn` tells whether the password is a stand-in (the keyring is
    // locked): a refused login is marked so then.
    FTPSessionBook(FTPSessionTimes times, FTPSessionLimits limits, std::function<QString()> password,
                   std::function<bool()> standIn, std::function<QStringList()> lanIPs, FTPStore& store,
                   FTPTally& tally, FTPProblem& problem, FTPEventLog& events, QObject* parent = nullptr);
    // Ends every session without telling anyone and waits for their data.
    ~FTPSessionBook() override;

    // A camera connected on `port`; the book owns the descriptor. Past the
    // limits the connection is refused with "421". Guests (sessions that
    // have not logged in, nor sent the cameras' user name) make way for it
    // when they are too many; see makeWay().
    void accept(quint16 port, int fd);
    // The sessions allowed at once with `openFiles` descriptors: each takes
    // up to five (control, data listener, data, file, pump thread), and a
    // reserve stays for the rest of the application.
    static int sessionCap(int limit, long openFiles);
    // Closes every session from this side (the server stops).
    void closeAll();
    qsizetype size() const { return m_sessions.size(); }

    static DropInfo dropInfo(const QString& why, bool mid, qint64 kb, const QString& file);

    // A session that has not logged in yet, as the choice of the one to
    // make way sees it.
    struct Guest {
        QString ip;
        bool named = false; // sent the cameras' user name
        bool young = false; // connected so lately that it may still send it: it stays
        bool operator==(const Guest&) const = default;
    };
    // What the book knows of addresses: when each last had a guest dismissed,
    // from its second on (a growing count, 0 for never), and which ones
    // cameras use.
    struct Marks {
        QHash<QString, quint64> dismissed;
        QHash<QString, quint64> cameras;
        bool operator==(const Marks&) const = default;
    };
    // The session of `waiting` (oldest first) that goes to make room for a
    // new connection from `ip`; waiting.size() when the new connection goes
    // itself. See makeWay().
    static qsizetype leaving(const QList<Guest>& waiting, const QString& ip, const Marks& marks);

    // FTPSessionHost
    QString password() const override { return m_password(); }
    QStringList lanIPs() const override { return m_lanIPs(); }
    FTPSessionTimes times() const override { return m_times; }
    QThreadPool& pumpPool() override { return m_pumps; }
    void authed(FTPSession* session) override;
    void ended(FTPSession* session, const FTPSessionEnd& end) override;
    void record(FTPEventKind kind, const QString& ip, const QString& detail) override;
    void log(const QString& ip, const QString& kind, const QString& text) override;
    void loginFailed(const QString& ip, const QString& detail) override;
    bool quiet(const QString& ip) const override;
    void truncated(const QString& name) override;
    void diskError(const QString& name) override;
    void activeFailed() override;
    std::optional<qint64> storedSize(const QString& safeName) const override;
    QString tempPath(const QString& name) override;
    bool wantsDigest() const override;
    void store(const FTPStore::Upload& upload, std::function<void(FTPStore::Result)> reply) override;

signals:
    // The first camera login of the run.
    void firstConnect();

private:
    // The last failed login from one address, and how often it came again
    // since it was last recorded; with whether a stand-in password served,
    // so that the count keeps what the failures were marked with.
    struct Failures {
        int count = 0;
        QString detail;
        bool standIn = false;
    };

    using Clock = std::chrono::steady_clock;

    // An address that had a guest dismissed once: it is given one more try,
    // which its next connection to get a place spends.
    struct Chance {
        quint64 turn = 0;          // of its last dismissal
        bool open = true;          // not spent yet
        Clock::time_point knocked; // when it was last turned away while open
    };

    qsizetype fromAddress(const QString& ip) const;
    bool makeWay(const QString& ip, int cap);
    bool onTrial(const QString& ip) const;
    bool firstInLine(const QString& ip, Clock::time_point now) const;
    void dismissed(const QString& ip);
    void reportFailures(const QString& ip, Failures& failures);
    void endFailureWindow();

    const FTPSessionTimes m_times;
    const FTPSessionLimits m_limits;
    const std::function<QString()> m_password;
    const std::function<bool()> m_standIn;
    const std::function<QStringList()> m_lanIPs;
    FTPStore& m_store;
    FTPTally& m_tally;
    FTPProblem& m_problem;
    FTPEventLog& m_events;
    QSet<FTPSession*> m_sessions;
    QList<FTPSession*> m_waiting; // not logged in yet, oldest first
    // When each address last had a guest dismissed (from its second on), and
    // when one last sent the cameras' user name, in turns counted from the
    // start (the most recent addresses only); the addresses given one more
    // try after their first.
    Marks m_marks;
    QHash<QString, Chance> m_chances;
    quint64 m_dismissals = 0;
    quint64 m_cameraMarks = 0;
    QHash<QString, Failures> m_failures;
    QTimer m_failureWindow;
    bool m_refusing = false; // a refusal was logged; the next is logged once a session ended
    QThreadPool m_pumps; // upload data: network reads and disk writes
};
