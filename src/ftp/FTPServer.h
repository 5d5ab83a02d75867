#pragma once

// The ftp area's async rule: everything runs on the main thread and speaks
// through Qt signals and plain callbacks; no coroutines. Work leaves the
// main thread in five places only: an upload's bytes move from socket to
// file on the session book's pump pool (FTPUploadPump), direct-route
// resizes run on the store's pool, the inbox is listed on the inbox
// count's own worker (FTPInboxCount), the password's private file is
// read, written and removed on its own queue (FTPPassword), and the FTP log
// is written on its writer (FTPLog), with today's figures beside it
// (FTPDayFigures) and the clearing of what a counted photo left until its
// upload line was written; each hands its outcome back with a queued call
// to an object on the main thread, which outlives the pool or is checked to
// still exist.

#include "ftp/FTPCameraLedger.h"
#include "ftp/FTPEvent.h"
#include "ftp/FTPEventLog.h"
#include "ftp/FTPPassword.h"
#include "ftp/FTPPhoneCheck.h"
#include "ftp/FTPPortListeners.h"
#include "ftp/FTPPortState.h"
#include "ftp/FTPProblem.h"
#include "ftp/FTPRoute.h"
#include "ftp/FTPServerEnv.h"
#include "ftp/FTPSession.h"
#include "ftp/FTPSessionBook.h"
#include "ftp/FTPStats.h"
#include "ftp/FTPStore.h"
#include "ftp/FTPTally.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

// The built-in FTP receiving service: the settings of the FTP tab, the
// switch, and the state the pages read. The work is done by its parts: the
// port listeners, the session book, the store pipeline, the tally of the
// day, the phone check, the password, the event log and the problem text.
// One instance lives for the whole run on the main thread.
class FTPServer final : public QObject {
    Q_OBJECT
public:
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
    QList<quint16> listeningPorts() const { return m_ports.listeningPorts(); }
    bool checkListening() const { return m_ports.checkListening(); }
    bool checkFailed() const { return m_ports.checkFailed(); }
    std::optional<QDateTime> lastCheckAt() const { return m_check.lastCheckAt(); }
    QString lastCheckFrom() const { return m_check.lastCheckFrom(); }
    QList<FTPEvent> events() const { return m_events.events(); } // newest first, at most 40
    bool listening() const { return m_ports.listening(); }
    FTPPortState portState() const { return m_ports.state(); }
    QString lastError() const { return m_problem.text(); }
    // The Thai text of the current port problem; empty when there is none.
    QString portError() const { return m_ports.problem(); }
    // Port 21 (or another FTP port below 1024) failed for lack of the right
    // to open it.
    bool lowPortDenied() const { return m_ports.lowPortDenied(); }
    FTPStats stats() const { return m_tally.stats(); }
    FTPCameraLedger camLedger() const { return m_tally.ledger(); }
    QMap<QString, FTPCameraStats> cameras() const { return m_tally.ledger().cams; }
    QStringList lanIPs() const { return m_lanIPs; }
    // A Thai text, shown beside the password, when the system's credential
    // store does not keep it: where it is kept instead, or that it holds for
    // this run only; empty otherwise.
    QString passwordStoreError() const { return m_password.storeError(); }
    // The keyring could not be read: a stand-in password serves, and
    // cameras set up with the kept one are refused until it can be.
    bool passwordStandIn() const { return m_password.standIn(); }
    // ... and why: locked, out of reach (no secret service), or no answer.
    StandInReason passwordStandInReason() const { return m_password.standInReason(); }

    // ---- plain properties ----
    QList<quint16> ports() const { return m_env.ports; }
    quint16 checkPort() const { return m_env.checkPort; }
    QString logPath() const { return m_events.path(); }
    static QString username() { return FTPSession::username(); }
    // Empty until read from where it is kept; the server listens only then.
    QString password() const { return m_password.value(); }
    bool passwordKnown() const { return m_password.known(); }

    std::function<QString()> outDir; // output root of the direct route

    // ---- operations ----
    void start(); // opens the ports when switched on and the password is known
    // Clears what an earlier run left half-done under the output root: its
    // temporary files go, and photos it answered but had not resized yet are
    // resized now, whether or not the server is switched on. Once per root;
    // the owner calls it once `outDir` is set, before cameras can send.
    void resumeInterrupted();
    void stop();
    void regeneratePassword();
    void clearError();
    // The 15-second refresh: LAN addresses, inbox count, day roll, and a
    // look at a keyring that could not give the password.
    void tick();
    void refreshIPs();
    std::optional<QString> primaryIP() const;
    std::optional<QString> subnetPrefix() const;

    // The phone-check page's address on the primary LAN address.
    std::optional<QString> checkURL() const;
    // The phone-check page's address on a LAN address.
    static QString checkAddress(const QString& ip, quint16 port) { return FTPPhoneCheck::address(ip, port); }

    // Self-test: uploads a small JPEG to this server over the loopback
    // address and answers one Thai result text.
    void selfTest(std::function<void(const QString&)> done);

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
    void lowPortDeniedChanged();
    void lastErrorChanged();
    void statsChanged();
    void camLedgerChanged();
    void lanIPsChanged();
    void passwordChanged();
    void passwordStoreErrorChanged();
    void passwordStandInChanged();
    // A photo is in place: in the inbox (Lightroom route) or resized into
    // the job folder (direct route); `ip` is the camera's.
    void received(const QString& path, FTPRoute route, const QString& ip);
    // The first camera login of the run.
    void firstConnect();

private:
    FTPStore::Destination destination() const;

    FTPServerEnv m_env;

    bool m_enabled = false;
    FTPRoute m_route = FTPRoute::lightroom;
    QString m_job;
    QString m_inboxDir;
    QStringList m_lanIPs;
    QSet<QString> m_sweptRoots; // output roots whose earlier run was cleared

    // Declared in the order they need each other; destroyed the other way.
    FTPEventLog m_events;
    FTPProblem m_problem;
    FTPTally m_tally;
    FTPPassword m_password;
    FTPPortListeners m_ports;
    FTPStore m_store;
    FTPSessionBook m_sessions;
    FTPPhoneCheck m_check;
    QTimer m_ipTimer;
};
