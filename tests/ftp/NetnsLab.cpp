/*
 * Builds a small network by running the `ip` tool: a namespace for the cameras, a veth pair into
 * it and a /24 subnet shared by both ends. The constructor does all the set-up and records either
 * success or a reason, so a test must check available() before using the rest. Sockets and
 * programs are then started inside the namespace, and the destructor takes everything down.
 */
#include "NetnsLab.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Namespace names are this prefix, the process id, a dash and a serial number. sweepOrphans()
// reads the process id back out of the name, so both must change together.
const QString kPrefix = QStringLiteral("vorbel-t");

// `code` is -1 when the tool cannot start, crashes or takes over ten seconds. Error text is merged
// into the output so that sh() can report it.
QByteArray runIp(const QStringList& args, int* code)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ip"), args);
    if (!p.waitForFinished(10'000)) {
        *code = -1;
        return {};
    }
    *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAll();
}

// Namespaces left by test processes that died are removed.
void sweepOrphans()
{
    int code = 0;
    const QByteArray list = runIp({QStringLiteral("netns"), QStringLiteral("list")}, &code);
    for (const QByteArray& line : list.split('\n')) {
        const QString name = QString::fromLatin1(line.split(' ').value(0));
        if (!name.startsWith(kPrefix))
            continue;
        // A line such as "vorbel-t4321-2 (id: 0)" gives the name "vorbel-t4321-2" and the process
        // id 4321.
        const int pid = name.mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0).toInt();
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; a refusal for lack of rights means it is alive.
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
            runIp({QStringLiteral("netns"), QStringLiteral("del"), name}, &code);
    }
}

} // namespace

NetnsLab::NetnsLab(int extraCameras)
{
    static int serial = 0;
    if (geteuid() != 0) {
        m_whyNot = QStringLiteral("needs root to make a network namespace");
        return;
    }
    // One lab at a time chooses its subnet among the test processes.
    const int lock = ::open("/tmp/vorbel-netns.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    sweepOrphans();
    const QString tag = QString::number(getpid()) + QLatin1Char('-') + QString::number(++serial);
    m_name = kPrefix + tag;
    // Linux allows 15 characters in an interface name, hence the short form with at most five
    // digits of the process id.
    m_hostIf = QStringLiteral("vt") + QString::number(getpid() % 100000) + QLatin1Char('h') + QString::number(serial);
    int code = 0;
    const QByteArray used = runIp({QStringLiteral("-4"), QStringLiteral("addr")}, &code);
    for (int attempt = 0; attempt < 50 && m_prefix.isEmpty(); ++attempt) {
        const QString candidate = QStringLiteral("10.231.%1").arg(QRandomGenerator::global()->bounded(1, 250));
        // The space before and the dot after make the match exact: 10.231.1 is not taken for used
        // because 10.231.12 is.
        if (!used.contains((QStringLiteral(" ") + candidate + QLatin1Char('.')).toLatin1()))
            m_prefix = candidate;
    }
    // The last character is swapped for an "n": "vt4321h1" gets the peer "vt4321hn".
    m_peerIf = m_hostIf.left(m_hostIf.size() - 1) + QLatin1Char('n');
    // Stops at the first failing step, whose message sh() has kept. The peer moves into the
    // namespace before it gets its address, because a move between namespaces clears an
    // interface's addresses.
    m_ready = !m_prefix.isEmpty() && sh({"netns", "add", m_name})
        && sh({"link", "add", m_hostIf, "type", "veth", "peer", "name", m_peerIf})
        && sh({"link", "set", m_peerIf, "netns", m_name})
        && sh({"addr", "add", hostAddress() + "/24", "dev", m_hostIf}) && sh({"link", "set", m_hostIf, "up"})
        && sh({"-n", m_name, "link", "set", "lo", "up"})
        && sh({"-n", m_name, "addr", "add", cameraAddress(0) + "/24", "dev", m_peerIf})
        && sh({"-n", m_name, "link", "set", m_peerIf, "up"});
    for (int i = 1; m_ready && i <= extraCameras; ++i)
        m_ready = sh({"-n", m_name, "addr", "add", cameraAddress(i) + "/24", "dev", m_peerIf});
    // Released only after the host address is assigned, since from then on other processes see the
    // subnet in their own address list.
    if (lock >= 0)
        ::close(lock);
    if (m_ready) {
        m_nsFd = ::open(QFile::encodeName(QStringLiteral("/run/netns/") + m_name).constData(), O_RDONLY | O_CLOEXEC);
        m_ready = m_nsFd >= 0;
    }
    if (!m_ready && m_whyNot.isEmpty())
        m_whyNot = QStringLiteral("could not make a network namespace with a veth pair");
}

// The open descriptor would keep the namespace alive, so it is closed first. Deleting either end
// of a veth pair removes both; the separate link removal covers a set-up that stopped before the
// peer was moved. Its exit code is ignored because the link is often gone already.
NetnsLab::~NetnsLab()
{
    if (m_nsFd >= 0)
        ::close(m_nsFd);
    int code = 0;
    if (!m_name.isEmpty())
        runIp({QStringLiteral("netns"), QStringLiteral("del"), m_name}, &code);
    if (!m_hostIf.isEmpty())
        runIp({QStringLiteral("link"), QStringLiteral("del"), m_hostIf}, &code);
}

bool NetnsLab::sh(const QStringList& args)
{
    int code = 0;
    const QByteArray out = runIp(args, &code);
    if (code != 0)
        m_whyNot = QStringLiteral("ip ") + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(out).trimmed();
    return code == 0;
}

bool NetnsLab::dropOff()
{
    return sh({"-n", m_name, "addr", "flush", "dev", m_peerIf});
}

// Address .1 is the host side, so cameras count from .2: camera 0 is .2 and camera 2 is .4.
QString NetnsLab::cameraAddress(int n) const
{
    return m_prefix + QLatin1Char('.') + QString::number(2 + n);
}

int NetnsLab::socket(int family) const
{
    // The network namespace is a property of the thread: a short-lived
    // thread joins it and makes the socket, which stays in it.
    int fd = -1;
    std::thread maker([&] {
        if (setns(m_nsFd, CLONE_NEWNET) == 0)
            fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    });
    // After the join `fd` can be read without a race. It is still -1 if the namespace could not be
    // entered, and the calling thread never left its own.
    maker.join();
    return fd;
}

int NetnsLab::run(const QStringList& command, QByteArray* out, int timeoutMs) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"), m_name} + command);
    // The event loop keeps running: the server under test lives on it.
    const bool finished = testsupport::waitUntil([&] { return p.state() == QProcess::NotRunning; },
                                                 std::chrono::milliseconds(timeoutMs));
    if (!finished) {
        // After a time-out the program is killed and waited for, so it is not left running; its
        // output is not passed on.
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
