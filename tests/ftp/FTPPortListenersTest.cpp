// The port listeners: opening, the retries of a port that cannot be opened,
// the problem text and the condensed state.
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPPortListeners.h"
#include "ftp/TcpListener.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Holds a port the way the system does after a quick restart: bound, nobody listening.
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

// Listeners on free ports, switched on, with the parts they report to.
struct PortsRig : PartsRig {
    QList<quint16> ports{freePort(), freePort()};
    quint16 checkPort = freePort();
    FTPPortListeners listeners{ports, checkPort, now, events};

    PortsRig() { listeners.setActive(true); }
};

} // namespace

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
    PortsRig rig;
    const int held0 = bindOnly(rig.ports[0]);
    const int held1 = bindOnly(rig.ports[1]);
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
