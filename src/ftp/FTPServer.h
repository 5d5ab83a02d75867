#pragma once

#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPEvent.h"
#include "ftp/FTPPortState.h"
#include "ftp/FTPRoute.h"
#include "ftp/FTPServerEnv.h"
#include "ftp/FTPStats.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class FTPCheckConn;
class FTPSession;
class TcpListener;

// The built-in FTP receiving service: listeners on the FTP ports and the
// phone-check port, the camera sessions, the settings of the FTP tab and
// the state the pages read. One instance lives for the whole run; every
// member is used on the main thread.
class FTPServer final : public QObject {
    Q_OBJECT
public:
    enum class StoreResult {
        stored,  // stored, moved, resized (or the self-test file deleted)
        suspect, // set aside in _suspect
        failed,  // could not be put in place
    };

    // One finished upload handed to the store pipeline.
    struct Upload {
        QString temp;         // the closed temporary file
        QString name;         // the safe file name
        qint64 bytes = 0;
        double seconds = 0;   // from STOR to the end of the data
        bool isTest = false;  // the self-test's own file from this machine
        QString ip;
        bool local = false;   // the peer is this machine (loopback)
    };

    struct DropInfo {
        bool counts = false;
        FTPEventKind kind = FTPEventKind::drop;
        QString detail;
        bool operator==(const DropInfo&) const = default;
    };

    static const QString testPrefix;       // file-name prefix of the self-test upload
    static const QString activeFailedText; // problem text when an active data connection fails

    explicit FTPServer(FTPServerEnv env, QObject* parent = nullptr);
    ~FTPServer() override;

    // ---- published state ----
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on); // saves "ftpEnabled", then starts or stops (always)
    FTPRoute route() const { return m_route; }
    void setRoute(FTPRoute route);
    QString job() const { return m_job; }
    void setJob(const QString& job);
    QString inboxDir() const { return m_inboxDir; }
    void setInboxDir(const QString& dir);
    QList<quint16> listeningPorts() const { return m_listeningPorts; }
    bool checkListening() const { return m_checkListening; }
    std::optional<QDateTime> lastCheckAt() const { return m_lastCheckAt; }
    QString lastCheckFrom() const { return m_lastCheckFrom; }
    QList<FTPEvent> events() const { return m_events; } // newest first, at most 40
    bool listening() const { return m_listening; }
    FTPPortState portState() const { return m_portState; }
    QString lastError() const { return m_lastError; }
    // The Thai text of the current port problem; empty when there is none.
    QString portError() const { return m_portError; }
    FTPStats stats() const { return m_stats; }
    FTPCameraLedger camLedger() const { return m_camLedger; }
    QMap<QString, FTPCameraStats> cameras() const { return m_camLedger.cams; }
    QStringList lanIPs() const { return m_lanIPs; }
    // A Thai text when the system's credential store could not keep the
    // password (it then holds for this run only); empty otherwise.
    QString passwordStoreError() const { return m_passwordStoreError; }

    // ---- plain properties ----
    QList<quint16> ports() const { return m_env.ports; }
    quint16 checkPort() const { return m_env.checkPort; }
    QString logPath() const { return m_logPath; }
    static QString username() { return QStringLiteral("vorbel"); }
    QString password() const { return m_password; }

    std::function<QString()> outDir; // output root of the direct route
    std::function<void(const QString& path, FTPRoute route)> onReceived;
    std::function<void(const QString& path, FTPRoute route, const QString& ip)> onReceivedFrom;
    std::function<void()> onFirstConnect;
    double stallSeconds = 300; // an upload without new data this long is given up

    // ---- operations ----
    void start();
    void stop();
    void regeneratePassword();
    static QString randomPassword();
    void clearError();
    // The 15-second refresh: LAN addresses, inbox count, day roll.
    void tick();

    // Listeners and port retry.
    void listen(quint16 port);

    // Network addresses, day roll, inbox count.
    void refreshIPs();
    std::optional<QString> primaryIP() const;
    std::optional<QString> subnetPrefix() const;
    void rollDay();
    void recount();

    // Phone-check page.
    std::optional<QString> checkURL() const;
    // The phone-check page's address on a LAN address.
    static QString checkAddress(const QString& ip, quint16 port);
    QString checkPage(const std::optional<QString>& address, bool fromMac) const;
    void phoneChecked(const QString& ip, const QString& path);

    // Self-test: uploads a small JPEG to this server over the loopback
    // address and answers one Thai result text.
    void selfTest(std::function<void(const QString&)> done);
    static QByteArray testJPEG();

    // ---- used by the sessions ----
    void sessionAuthed(FTPSession* session);
    void sessionEnded(FTPSession* session, bool drop, bool midTransfer, const QString& why, qint64 kb,
                      double silent, const QString& file);
    static DropInfo dropInfo(const QString& why, bool mid, qint64 kb, const QString& file);
    void record(FTPEventKind kind, const QString& ip, const QString& detail);
    void noteTruncated(const QString& name);
    void noteDiskError(const QString& name);
    void noteActiveFailed();
    std::optional<qint64> storedSize(const QString& safeName) const;
    QString tempPath(const QString& name);
    QString destDir() const;
    // Puts a finished upload in place; `reply` gets the result once (at once,
    // or after the resize on the direct route).
    void store(const Upload& upload, std::function<void(StoreResult)> reply);
    static QString uploadDetail(const QString& name, qint64 bytes, double seconds);
    void log(const QString& ip, const QString& kind, const QString& text);
    QDateTime now() const { return m_env.now(); }
    const FTPServerEnv& env() const { return m_env; }
    QThreadPool& pumpPool() { return m_pumps; }
    void checkEnded(FTPCheckConn* check);

signals:
    void enabledChanged();
    void routeChanged();
    void jobChanged();
    void inboxDirChanged();
    void listeningPortsChanged();
    void checkListeningChanged();
    void lastCheckChanged();
    void eventsChanged();
    void listeningChanged();
    void portStateChanged();
    void lastErrorChanged();
    void statsChanged();
    void camLedgerChanged();
    void lanIPsChanged();
    void passwordChanged();
    void passwordStoreErrorChanged();

private:
    void loadPassword();
    void keepPassword(const QString& password);
    void setPasswordStoreProblem(const QString& reason);
    void setLastError(const QString& text);
    void setStats(const FTPStats& stats);
    void setLedger(const FTPCameraLedger& ledger);
    void accept(quint16 port, int fd);
    void listenerState(quint16 port, TcpListener* listener, int error);
    void retry(quint16 port, int error, const QString& text);
    void setReady(quint16 port, bool ready);
    void syncPortState();
    void counted(const QString& name, qint64 bytes, double seconds, const QString& ip, bool local);
    void remember(const QString& name, qint64 bytes);
    void storeFailed(const Upload& upload, const QString& safe);
    void storeSuspect(const Upload& upload, const QString& safe, const std::function<void(StoreResult)>& reply);
    void storeDirect(const Upload& upload, const QString& safe, const std::function<void(StoreResult)>& reply);
    void resized(const Upload& upload, const QString& safe, const QString& full, int outcome,
                 const std::function<void(StoreResult)>& reply);

    FTPServerEnv m_env;
    QString m_logPath;

    bool m_enabled = false;
    FTPRoute m_route = FTPRoute::lightroom;
    QString m_job;
    QString m_inboxDir;
    QList<quint16> m_listeningPorts;
    bool m_checkListening = false;
    std::optional<QDateTime> m_lastCheckAt;
    QString m_lastCheckFrom;
    QList<FTPEvent> m_events;
    bool m_listening = false;
    FTPPortState m_portState = FTPPortState::off;
    QString m_lastError;
    FTPStats m_stats;
    FTPCameraLedger m_camLedger;
    QStringList m_lanIPs;
    QString m_password;
    QString m_passwordStoreError;

    QHash<quint16, TcpListener*> m_listeners;
    QHash<quint16, QTimer*> m_retries;
    QHash<quint16, double> m_backoff;
    QString m_portError;
    bool m_portReopening = false;
    bool m_activeErr = false;
    QHash<quint16, QDateTime> m_busySince;
    QString m_errorFile;
    QSet<FTPSession*> m_sessions;
    QSet<FTPCheckConn*> m_checks;
    QList<double> m_durations;
    QSet<QString> m_reserved;
    QList<QPair<QString, qint64>> m_sizes;
    QString m_dayStamp;
    QTimer m_ipTimer;

    QThreadPool m_pumps;   // upload data: network reads and disk writes
    QThreadPool m_resizes; // direct-route resizes, about one per core
};
