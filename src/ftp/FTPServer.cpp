/*
 * Wires the parts of the receiving service together and holds the switch, the route, the job and
 * the inbox folder, which are saved whenever they are set. Signals of the parts are passed on as
 * the server's own, and accepted connections go from the port listeners to the session book or the
 * phone check. Opening the ports needs both the switch and a known password, so start may run
 * several times before it gets through. A timer refreshes addresses, the inbox count, the day and
 * the password.
 */
#include "ftp/FTPServer.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPSelfTest.h"
#include "platform/SleepLock.h"
#include "platform/SettingsStore.h"

#include <QDir>

namespace {

const QString kEnabledKey = QStringLiteral("ftpEnabled");
const QString kRouteKey = QStringLiteral("ftpRoute");
const QString kJobKey = QStringLiteral("ftpJob");
const QString kInboxKey = QStringLiteral("ftpInbox");

constexpr int kTickMs = 15'000;

} // namespace

// The parts are set up from m_env because env has been moved from. Most callbacks given to them
// capture this and read the destination, password or addresses at the moment of the call, so a
// changed setting needs no new wiring.
FTPServer::FTPServer(FTPServerEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_events(m_env.paths.logs() + QStringLiteral("/ftp.log"), m_env.now)
    , m_tally(m_env.now, FTPDayFigures(m_events.path()))
    , m_password(*m_env.settings, *m_env.credentials, m_env.paths.config() + QStringLiteral("/ftp-password"),
                 [this](const QString& text) { m_events.line(QStringLiteral("-"), QStringLiteral("password"), text); },
                 [this](const QString& text) { m_problem.set(text); })
    , m_ports(m_env.ports, m_env.checkPort, m_env.now, m_events)
    , m_store([this] { return destination(); }, m_tally, m_problem, m_events, *m_env.heap, m_env.heapQuietMs)
    , m_sessions({.dataWaitMs = m_env.dataWaitMs,
                  .watchMs = m_env.watchMs,
                  .stallSeconds = m_env.stallSeconds,
                  .loginMs = m_env.loginMs,
                  .refusedLoginMs = m_env.refusedLoginMs,
                  .backlogMs = m_env.backlogMs,
                  .control = m_env.controlKeepAlive,
                  .data = m_env.dataKeepAlive},
                 {m_env.maxSessions, m_env.maxSessionsPerAddress, m_env.maxWaitingSessions, m_env.failedLoginWindowMs,
                  m_env.userGraceMs},
                 [this] { return password(); }, [this] { return passwordStandIn(); },
                 [this] { return m_lanIPs; }, m_store, m_tally, m_problem, m_events)
    , m_check({m_env.now, [this] { return m_lanIPs; }, [this] { return listeningPorts(); }, username(),
               m_env.checkCloseMs},
              m_events)
{
    // Only a default: the owner may replace outDir later, and destination and resumeInterrupted
    // call it afresh each time. The path is captured by value.
    const QString vorbelOut = m_env.paths.vorbelOut();
    outDir = [vorbelOut] { return vorbelOut; };

    connect(&m_events, &FTPEventLog::eventsChanged, this, &FTPServer::eventsChanged);
    connect(&m_problem, &FTPProblem::changed, this, &FTPServer::lastErrorChanged);
    connect(&m_tally, &FTPTally::statsChanged, this, &FTPServer::statsChanged);
    connect(&m_tally, &FTPTally::ledgerChanged, this, &FTPServer::camLedgerChanged);
    connect(&m_password, &FTPPassword::changed, this, &FTPServer::passwordChanged);
    connect(&m_password, &FTPPassword::storeErrorChanged, this, &FTPServer::passwordStoreErrorChanged);
    connect(&m_password, &FTPPassword::standInChanged, this, [this] {
        if (m_password.standIn()) // a stand-in's refusals told later keep its reason
            m_events.setStandInReason(m_password.standInReason());
        emit passwordStandInChanged();
    });
    // start returns early while the password is unknown, so a server switched on before that gets
    // its ports opened from here. When it is switched off, this call does nothing.
    connect(&m_password, &FTPPassword::knownChanged, this, &FTPServer::start);
    connect(&m_ports, &FTPPortListeners::listeningPortsChanged, this, &FTPServer::listeningPortsChanged);
    connect(&m_ports, &FTPPortListeners::listeningChanged, this, &FTPServer::listeningChanged);
    connect(&m_ports, &FTPPortListeners::checkListeningChanged, this, &FTPServer::checkListeningChanged);
    connect(&m_ports, &FTPPortListeners::stateChanged, this, &FTPServer::portStateChanged);
    connect(&m_ports, &FTPPortListeners::lowPortDeniedChanged, this, &FTPServer::lowPortDeniedChanged);
    connect(&m_ports, &FTPPortListeners::problemRaised, &m_problem, &FTPProblem::set);
    connect(&m_ports, &FTPPortListeners::problemCleared, &m_problem, &FTPProblem::clearIf);
    connect(&m_ports, &FTPPortListeners::cameraConnected, &m_sessions, &FTPSessionBook::accept);
    connect(&m_ports, &FTPPortListeners::phoneConnected, &m_check, &FTPPhoneCheck::accept);
    connect(&m_store, &FTPStore::received, this, &FTPServer::received);
    connect(&m_sessions, &FTPSessionBook::firstConnect, this, &FTPServer::firstConnect);
    connect(&m_check, &FTPPhoneCheck::lastCheckChanged, this, &FTPServer::lastCheckChanged);

    SettingsStore& settings = *m_env.settings;
    // A stored choice stays; anything else is the default route.
    m_route = parseFTPRoute(settings.string(kRouteKey).value_or(QString())).value_or(m_env.defaultRoute);
    m_job = settings.string(kJobKey).value_or(QString());
    m_inboxDir = settings.string(kInboxKey).value_or(m_env.paths.ftpIn());
    refreshIPs();
    // The pages read the inbox's files from the first redraw on: listed now,
    // not at the first tick.
    m_store.countAnew();

    m_ipTimer.setInterval(kTickMs);
    connect(&m_ipTimer, &QTimer::timeout, this, &FTPServer::tick);
    if (m_env.autoTick)
        m_ipTimer.start();

    m_tally.readBack(); // before any line of this run is written

    // Comes last because it may open the ports at once: the connections, the inbox folder, the
    // route and the day's earlier figures must be in place by then.
    if (settings.boolean(kEnabledKey))
        setEnabled(true);
}

FTPServer::~FTPServer()
{
    m_ipTimer.stop();
    // Needed here as well as in stop, since the server can be destroyed while still switched on.
    m_env.power->release();
}

// ---- settings ----

void FTPServer::setEnabled(bool on)
{
    const bool changed = m_enabled != on;
    m_enabled = on;
    m_ports.setActive(on);
    m_env.settings->setValue(kEnabledKey, on);
    // Sent before start or stop runs, so a slot already sees the new switch value while sessions
    // have not yet been closed.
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
    // Saved even when the route is unchanged, which turns a default route into a stored choice
    // that a later run keeps.
    m_env.settings->setValue(kRouteKey, rawValue(route));
    if (!changed)
        return;
    emit routeChanged();
    m_store.routeChanged(route);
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

FTPStore::Destination FTPServer::destination() const
{
    FTPStore::Destination where;
    where.route = m_route;
    where.inboxDir = m_inboxDir;
    // jobDir stays empty on the Lightroom route. On the direct route, a root of "/out" and a job
    // folder of "A" give "/out/A".
    if (m_route == FTPRoute::direct)
        where.jobDir = outDir() + QLatin1Char('/') + FTPInboxPlan::jobFolder(m_job);
    return where;
}

void FTPServer::regeneratePassword()
{
    m_password.regenerate();
}

// ---- start and stop ----

void FTPServer::start()
{
    // Cameras are let in once their password is known.
    if (!m_enabled || !m_password.known())
        return;
    QDir().mkpath(m_inboxDir);
    // The sweep comes before the ports open, so that it meets leftovers of an earlier run and not
    // files cameras are sending now.
    resumeInterrupted();
    // start can be called again while running, so the hold is taken only when there is none yet.
    if (!m_env.power->isHeld())
        m_env.power->hold(QStringLiteral("Vorbel FTP"));
    m_ports.open();
}

void FTPServer::resumeInterrupted()
{
    const QString root = outDir();
    if (m_sweptRoots.contains(root))
        return;
    // Noted so that a repeated start does not sweep this root again while uploads of this run may
    // be under way. A changed output root is swept at the next call.
    m_sweptRoots.insert(root);
    m_store.sweepTemps(m_inboxDir, root);
}

void FTPServer::stop()
{
    m_env.power->release();
    // Listeners close before the sessions, so no new camera is accepted while the open sessions
    // are being ended.
    m_ports.close();
    m_sessions.closeAll();
    m_check.closeAll();
    m_tally.noCamera();
}

void FTPServer::clearError()
{
    m_problem.clear();
    m_ports.forgetProblem();
}

void FTPServer::tick()
{
    refreshIPs();
    m_store.recount();
    m_tally.roll();
    m_password.check();
}

// ---- addresses ----

void FTPServer::refreshIPs()
{
    // No value means the interfaces could not be listed, and the last known addresses stay. An
    // empty list is a valid answer and does clear them.
    const auto entries = m_env.interfaces();
    if (!entries)
        return;
    const QStringList ips = FTPNet::lanAddresses(*entries);
    // The comparison includes the order, which matters because primaryIP takes the first address:
    // the same addresses in another order are a change.
    if (ips == m_lanIPs)
        return;
    m_lanIPs = ips;
    emit lanIPsChanged();
}

std::optional<QString> FTPServer::primaryIP() const
{
    if (m_lanIPs.isEmpty())
        return std::nullopt;
    return m_lanIPs.first();
}

std::optional<QString> FTPServer::subnetPrefix() const
{
    const auto ip = primaryIP();
    if (!ip)
        return std::nullopt;
    const QStringList parts = ip->split(QLatin1Char('.'));
    if (parts.size() != 4 || std::any_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); }))
        return std::nullopt;
    return parts.mid(0, 3).join(QLatin1Char('.')) + QLatin1Char('.');
}

std::optional<QString> FTPServer::checkURL() const
{
    const auto ip = primaryIP();
    if (!ip)
        return std::nullopt;
    return checkAddress(*ip, m_env.checkPort);
}

void FTPServer::selfTest(std::function<void(const QString&)> done)
{
    FTPSelfTest::run({listeningPorts(), username(), password(), m_env.now()}, m_env.selfTestLimitMs, std::move(done),
                     this);
}
