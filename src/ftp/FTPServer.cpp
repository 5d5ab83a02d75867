#include "ftp/FTPServer.h"

#include "ftp/FTPCheckConn.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPSession.h"
#include "ftp/TcpListener.h"
#include "core/PowerAsserting.h"
#include "platform/CredentialStore.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

const QString kEnabledKey = QStringLiteral("ftpEnabled");
const QString kRouteKey = QStringLiteral("ftpRoute");
const QString kJobKey = QStringLiteral("ftpJob");
const QString kInboxKey = QStringLiteral("ftpInbox");
const QString kLegacyPasswordKey = QStringLiteral("ftpPassword");
const QString kCredentialService = QStringLiteral("app.vorbel.vivadi");
const QString kCredentialKey = QStringLiteral("ftpPassword");

constexpr int kTickMs = 15'000;

} // namespace

const QString FTPServer::testPrefix = QStringLiteral("VORBEL-TEST-");
const QString FTPServer::activeFailedText = QStringLiteral("เปิดช่องข้อมูลไปหากล้องไม่ได้ — ตั้ง PASV mode ON ในกล้อง");

FTPServer::FTPServer(FTPServerEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_logPath(m_env.paths.logs() + QStringLiteral("/ftp.log"))
{
    const QString vorbelOut = m_env.paths.vorbelOut();
    outDir = [vorbelOut] { return vorbelOut; };
    m_resizes.setMaxThreadCount(QThread::idealThreadCount());
    m_pumps.setMaxThreadCount(64);

    SettingsStore& settings = *m_env.settings;
    m_route = settings.string(kRouteKey).value_or(QString()) == QLatin1String("direct") ? FTPRoute::direct
                                                                                        : FTPRoute::lightroom;
    m_job = settings.string(kJobKey).value_or(QString());
    m_inboxDir = settings.string(kInboxKey).value_or(m_env.paths.ftpIn());
    loadPassword();
    refreshIPs();

    m_ipTimer.setInterval(kTickMs);
    connect(&m_ipTimer, &QTimer::timeout, this, &FTPServer::tick);
    if (m_env.autoTick)
        m_ipTimer.start();

    if (settings.boolean(kEnabledKey))
        setEnabled(true);
}

FTPServer::~FTPServer()
{
    m_ipTimer.stop();
    // Sessions go first, while the server's members still exist; their
    // uploads are stopped and the workers waited for.
    const QSet<FTPSession*> sessions = m_sessions;
    m_sessions.clear();
    qDeleteAll(sessions);
    const QSet<FTPCheckConn*> checks = m_checks;
    m_checks.clear();
    qDeleteAll(checks);
    m_pumps.waitForDone();
    m_resizes.waitForDone();
    m_env.power->release();
}

// ---- settings ----

void FTPServer::setEnabled(bool on)
{
    const bool changed = m_enabled != on;
    m_enabled = on;
    m_env.settings->setValue(kEnabledKey, on);
    if (changed)
        emit enabledChanged();
    if (on)
        start();
    else
        stop();
}

void FTPServer::setRoute(FTPRoute route)
{
    const bool changed = m_route != route;
    m_route = route;
    m_env.settings->setValue(kRouteKey, rawValue(route));
    if (!changed)
        return;
    emit routeChanged();
    // `pending` means something else on each route: count it anew.
    if (route == FTPRoute::direct) {
        FTPStats s = m_stats;
        s.pending = m_reserved.size();
        setStats(s);
    } else {
        recount();
    }
}

void FTPServer::setJob(const QString& job)
{
    const bool changed = m_job != job;
    m_job = job;
    m_env.settings->setValue(kJobKey, job);
    if (changed)
        emit jobChanged();
}

void FTPServer::setInboxDir(const QString& dir)
{
    const bool changed = m_inboxDir != dir;
    m_inboxDir = dir;
    m_env.settings->setValue(kInboxKey, dir);
    if (changed)
        emit inboxDirChanged();
}

// ---- password ----

QString FTPServer::randomPassword()
{
    static const QString kAlphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 8; ++i)
        out.append(kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size())))));
    return out;
}

void FTPServer::loadPassword()
{
    const QString legacy = m_env.settings->string(kLegacyPasswordKey).value_or(QString());
    if (!legacy.isEmpty()) {
        // An earlier installation kept it in the settings: move it, but keep
        // the old copy until the credential store has it.
        keepPassword(legacy);
        return;
    }
    const CredentialStore::Result stored = m_env.credentials->read(kCredentialService, kCredentialKey);
    if (stored.status == CredentialStore::Status::ok && !stored.value.isEmpty()) {
        m_password = stored.value;
        return;
    }
    if (stored.status == CredentialStore::Status::unavailable) {
        // Never overwrite a password the store may still hold: this one
        // serves this run only.
        m_password = randomPassword();
        setPasswordStoreProblem(stored.error);
        return;
    }
    keepPassword(randomPassword());
}

void FTPServer::keepPassword(const QString& password)
{
    m_password = password;
    const CredentialStore::Result written = m_env.credentials->write(kCredentialService, kCredentialKey, password);
    if (written.status != CredentialStore::Status::ok) {
        setPasswordStoreProblem(written.error);
        return;
    }
    m_env.settings->remove(kLegacyPasswordKey);
    if (!m_passwordStoreError.isEmpty()) {
        m_passwordStoreError.clear();
        emit passwordStoreErrorChanged();
    }
}

void FTPServer::setPasswordStoreProblem(const QString& reason)
{
    const QString text = QStringLiteral("เก็บรหัสผ่าน FTP ในที่เก็บรหัสผ่านของระบบไม่ได้ (") + reason
        + QStringLiteral(") — รหัสนี้ใช้ได้เฉพาะรอบนี้");
    log(QStringLiteral("-"), QStringLiteral("server"), text);
    if (text == m_passwordStoreError)
        return;
    m_passwordStoreError = text;
    emit passwordStoreErrorChanged();
}

void FTPServer::regeneratePassword()
{
    keepPassword(randomPassword());
    emit passwordChanged();
}

// ---- start and stop ----

void FTPServer::start()
{
    if (!m_enabled)
        return;
    QDir().mkpath(m_inboxDir);
    QList<quint16> toOpen;
    for (quint16 port : m_env.ports + QList<quint16>{m_env.checkPort})
        if (!m_listeners.contains(port) && !m_retries.contains(port))
            toOpen.append(port);
    if (!toOpen.isEmpty()) {
        QStringList ftpPorts;
        for (quint16 p : m_env.ports)
            ftpPorts.append(QString::number(p));
        log(QStringLiteral("-"), QStringLiteral("server"),
            QStringLiteral("เปิดตู้รับไฟล์ พอร์ต ") + ftpPorts.join(QLatin1Char('/')) + QStringLiteral(" · หน้าเช็ค ")
                + QString::number(m_env.checkPort));
    }
    if (!m_env.power->isHeld())
        m_env.power->hold(QStringLiteral("Vorbel FTP"));
    syncPortState();
    for (quint16 port : toOpen)
        listen(port);
}

void FTPServer::stop()
{
    m_env.power->release();
    for (QTimer* t : std::as_const(m_retries))
        delete t;
    m_retries.clear();
    m_backoff.clear();
    m_busySince.clear();
    for (TcpListener* l : std::as_const(m_listeners))
        delete l;
    m_listeners.clear();
    if (!m_listeningPorts.isEmpty()) {
        m_listeningPorts.clear();
        emit listeningPortsChanged();
    }
    if (m_listening) {
        m_listening = false;
        emit listeningChanged();
    }
    if (m_checkListening) {
        m_checkListening = false;
        emit checkListeningChanged();
    }
    if (!m_portError.isEmpty()) {
        if (m_lastError == m_portError)
            setLastError(QString());
        m_portError.clear();
    }
    m_portReopening = false;
    syncPortState();

    const QSet<FTPSession*> sessions = m_sessions;
    for (FTPSession* s : sessions)
        s->close(QStringLiteral("stop"));
    m_sessions.clear();
    const QSet<FTPCheckConn*> checks = m_checks;
    for (FTPCheckConn* c : checks)
        c->close();
    m_checks.clear();

    if (m_stats.connectedFrom) {
        FTPStats s = m_stats;
        s.connectedFrom.reset();
        setStats(s);
    }
}

void FTPServer::clearError()
{
    setLastError(QString());
    m_portError.clear();
    m_errorFile.clear();
    m_activeErr = false;
    syncPortState();
}

void FTPServer::tick()
{
    refreshIPs();
    recount();
    rollDay();
}

// ---- shared setters ----

void FTPServer::setLastError(const QString& text)
{
    if (m_lastError == text)
        return;
    m_lastError = text;
    emit lastErrorChanged();
}

void FTPServer::setStats(const FTPStats& stats)
{
    if (m_stats == stats)
        return;
    m_stats = stats;
    emit statsChanged();
}

void FTPServer::setLedger(const FTPCameraLedger& ledger)
{
    if (m_camLedger == ledger)
        return;
    m_camLedger = ledger;
    emit camLedgerChanged();
}

void FTPServer::log(const QString& ip, const QString& kind, const QString& text)
{
    FTPLog::line(m_logPath, {ip, kind, text}, now());
}
