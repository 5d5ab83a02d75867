// The port listeners: opening, the retries of a port that cannot be opened,
// the problem text and the condensed state.
#include "FtpTestClient.h"
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPPortListeners.h"
#include "ftp/TcpListener.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sched.h>
#include <netinet/in.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Holds a port the way the system does after a quick restart: bound, nobody
// listening (0: one the system picks, that no other program is given).
int bindOnly(quint16 port)
{
    const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int off = 0;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(port);
    a.sin6_addr = in6addr_any;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

quint16 boundPort(int fd)
{
    sockaddr_in6 a{};
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin6_port);
}

// Listeners on free ports (or the given ones), switched on, with the parts
// they report to.
struct PortsRig : PartsRig {
    QList<quint16> ports;
    quint16 checkPort = freePort();
    FTPPortListeners listeners{ports, checkPort, now, events};

    explicit PortsRig(QList<quint16> given = {freePort(), freePort()})
        : ports(std::move(given))
    {
        listeners.setActive(true);
    }
};

} // namespace

// The free ports the tests use stay held for this process, so that a test
// running beside it cannot be given one between the pick and the listen
// (its server would answer this test's clients): a bind that does not
// share fails, nobody listens meanwhile, and a listener of this process
// opens it.
TEST(FTPPortListeners, FreePortsOfTheTestsStayHeldForThisProcess)
{
    const quint16 port = freePort();
    const int other = bindOnly(port);
    EXPECT_EQ(boundPort(other), 0);
    ::close(other);
    EXPECT_FALSE(FtpTestClient("127.0.0.1", port).open());
    TcpListener listener;
    EXPECT_EQ(listener.listen(port), 0);
}

TEST(FTPPortListeners, PortsTakenByAnotherProgramBackOff)
{
    PortsRig rig;
    TcpListener a, b;
    ASSERT_EQ(a.listen(rig.ports[0]), 0);
    ASSERT_EQ(b.listen(rig.ports[1]), 0);
    QSignalSpy raised(&rig.listeners, &FTPPortListeners::problemRaised);
    QSignalSpy cleared(&rig.listeners, &FTPPortListeners::problemCleared);
    rig.listeners.open();
    EXPECT_EQ(rig.listeners.state(), FTPPortState::starting);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::busy; }));
    const QString busy = QStringLiteral("เปิดพอร์ต %1/%2 ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่")
                             .arg(rig.ports[0])
                             .arg(rig.ports[1]);
    EXPECT_EQ(rig.listeners.problem(), busy);
    ASSERT_EQ(raised.count(), 1); // the second port: the first is no longer opening
    EXPECT_EQ(raised.first().first().toString(), busy);
    EXPECT_TRUE(rig.listeners.checkListening());
    EXPECT_FALSE(rig.listeners.listening());

    // Each failed attempt doubles the wait: 3, 6, 12, 24, 30, 30 s.
    for (int i = 0; i < 5; ++i) {
        rig.listeners.listen(rig.ports[0]);
        testsupport::processEvents(std::chrono::milliseconds(20));
    }
    QStringList delays;
    for (const QString& l : linesOfKind(rig.logLines(), "server"))
        if (l.startsWith(QStringLiteral("เปิดพอร์ต %1 ").arg(rig.ports[0])))
            delays.append(l.section(QStringLiteral("ลองใหม่ใน "), 1));
    EXPECT_EQ(delays, (QStringList{"3 วิ", "6 วิ", "12 วิ", "24 วิ", "30 วิ", "30 วิ"}));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().contains("Address already in use"));

    // Dismissed, the text comes back with the next failed attempt.
    rig.listeners.forgetProblem();
    EXPECT_EQ(rig.listeners.state(), FTPPortState::starting);
    rig.listeners.listen(rig.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::busy; }));
    EXPECT_EQ(rig.listeners.problem(), busy);
    EXPECT_TRUE(cleared.isEmpty());

    // The port opens: the text goes, the state is ok.
    b.close();
    rig.listeners.listen(rig.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::ok; }));
    EXPECT_TRUE(rig.listeners.problem().isEmpty());
    ASSERT_EQ(cleared.count(), 1);
    EXPECT_EQ(cleared.first().first().toString(), busy);
    EXPECT_EQ(rig.listeners.listeningPorts(), QList<quint16>{rig.ports[1]});

    // Closed: nothing listens and no retry is left.
    rig.listeners.close();
    EXPECT_FALSE(rig.listeners.listening());
    EXPECT_FALSE(rig.listeners.checkListening());
    EXPECT_EQ(rig.listeners.state(), FTPPortState::starting); // still switched on
    rig.listeners.setActive(false);
    rig.listeners.forgetProblem();
    EXPECT_EQ(rig.listeners.state(), FTPPortState::off);
}

TEST(FTPPortListeners, PortStillHeldBySystemWaitsInShortSteps)
{
    const int held0 = bindOnly(0);
    const int held1 = bindOnly(0);
    PortsRig rig({boundPort(held0), boundPort(held1)});
    rig.listeners.open();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::reopening; }));
    EXPECT_EQ(rig.listeners.problem(), QStringLiteral("กำลังเปิดพอร์ตใหม่ (รอระบบคืนพอร์ต ~30 วิ)…"));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().endsWith(QStringLiteral(" · รอระบบคืนพอร์ต · ลองใหม่ใน 2 วิ")));

    rig.clock = rig.clock.addSecs(61); // a minute later it is treated like a busy port
    rig.listeners.listen(rig.ports[0]);
    rig.listeners.listen(rig.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::busy; }));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().endsWith(QStringLiteral(") · ลองใหม่ใน 3 วิ")));
    ::close(held0);
    ::close(held1);
}

TEST(FTPPortListeners, ConnectionsGoToTheirPortsOwnerOnlyWhileSwitchedOn)
{
    PortsRig rig;
    QList<quint16> cameras;
    int phones = 0;
    QObject::connect(&rig.listeners, &FTPPortListeners::cameraConnected, [&](quint16 port, int fd) {
        cameras.append(port);
        ::close(fd);
    });
    QObject::connect(&rig.listeners, &FTPPortListeners::phoneConnected, [&](int fd) {
        ++phones;
        ::close(fd);
    });
    rig.listeners.open();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.state() == FTPPortState::ok; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.listeningPorts().size() == 2; }));
    const auto knock = [](quint16 port) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    };
    const int c1 = knock(rig.ports[1]);
    const int c2 = knock(rig.checkPort);
    ASSERT_TRUE(testsupport::waitUntil([&] { return cameras.size() == 1 && phones == 1; }));
    EXPECT_EQ(cameras, QList<quint16>{rig.ports[1]});
    ::close(c1);
    ::close(c2);
}

TEST(FTPPortListeners, CheckPortStartsThenFailsThenOpens)
{
    PortsRig rig;
    TcpListener holder;
    ASSERT_EQ(holder.listen(rig.checkPort), 0);
    rig.listeners.open();
    // Opening: neither listening nor failed yet.
    EXPECT_FALSE(rig.listeners.checkListening());
    EXPECT_FALSE(rig.listeners.checkFailed());
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.checkFailed(); }));
    EXPECT_FALSE(rig.listeners.checkListening());

    holder.close();
    rig.listeners.listen(rig.checkPort);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.listeners.checkListening(); }));
    EXPECT_FALSE(rig.listeners.checkFailed());
    rig.listeners.close();
    EXPECT_FALSE(rig.listeners.checkFailed());
}

namespace {

// Takes the right to open ports below 1024 from this thread (the one that
// opens the listeners) while it lives, as a normal user lacks it.
class WithoutLowPorts {
public:
    WithoutLowPorts()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
        m_dropped = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutLowPorts()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool dropped() const { return m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

} // namespace

// A normal user may not open port 21 on a computer that keeps the low ports
// for root: the listeners say so (the FTP page tells how to give the right),
// and forget it once the port opens or the server stops.
TEST(FTPPortListeners, LowPortWithoutTheRightIsToldApart)
{
    QFile start("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    if (!start.open(QIODevice::ReadOnly) || start.readAll().trimmed().toInt() <= 19)
        GTEST_SKIP() << "this computer lets everyone open low ports";
    WithoutLowPorts normalUser;
    ASSERT_TRUE(normalUser.dropped());
    PartsRig parts;
    FTPPortListeners listeners({19, freePort()}, freePort(), parts.now, parts.events);
    QSignalSpy denied(&listeners, &FTPPortListeners::lowPortDeniedChanged);
    listeners.setActive(true);
    listeners.open();
    ASSERT_TRUE(testsupport::waitUntil([&] { return listeners.lowPortDenied(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return listeners.state() == FTPPortState::ok; }));
    EXPECT_EQ(listeners.listeningPorts().size(), 1);
    EXPECT_TRUE(listeners.problem().isEmpty()); // the other port serves: no problem text
    listeners.close();
    EXPECT_FALSE(listeners.lowPortDenied());
    EXPECT_EQ(denied.count(), 2);

    // A port that is merely taken is not a missing right.
    PortsRig taken;
    TcpListener other;
    ASSERT_EQ(other.listen(taken.ports[0]), 0);
    taken.listeners.open();
    ASSERT_TRUE(testsupport::waitUntil([&] { return taken.listeners.state() == FTPPortState::ok; }));
    testsupport::processEvents();
    EXPECT_FALSE(taken.listeners.lowPortDenied());
}

// The arrangement ./run.sh makes: a normal user on a computer that lets its
// users open ports from 21 up. Port 21 opens, without a restart, once the
// setting allows it, and a camera logs in on it. Runs in a network namespace
// of its own, whose setting the test may change.
TEST(FTPPortListeners, PortTwentyOneForANormalUserOnceAllowed)
{
    if (unshare(CLONE_NEWNET) != 0)
        GTEST_SKIP() << "cannot make a network namespace (not root?)";
    ASSERT_EQ(QProcess::execute("ip", {"link", "set", "lo", "up"}), 0);
    QFile start("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    WithoutLowPorts normalUser;
    ASSERT_TRUE(normalUser.dropped());
    ServerRig rig;
    rig.env.ports = {21, 2121};
    rig.env.checkPort = 2122;
    FTPServer& s = rig.make();
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.lowPortDenied() && s.listeningPorts() == QList<quint16>{2121}; }));

    ASSERT_TRUE(start.open(QIODevice::WriteOnly) && start.write("21\n") == 3);
    start.close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.listeningPorts() == QList<quint16>{21, 2121}; },
                                       std::chrono::seconds(30)));
    EXPECT_FALSE(s.lowPortDenied());
    const QString reply = onWorker([pass = s.password()] {
        FtpTestClient camera("127.0.0.1", 21);
        camera.connect();
        return camera.login("vorbel", pass);
    });
    EXPECT_EQ(reply, "230 Logged in");
}
