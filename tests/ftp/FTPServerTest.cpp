// The server object: settings, password, start and stop, ports and their
// retry, the day roll, the inbox count and the event list.
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPNet.h"
#include "ftp/TcpListener.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isPasswordText(const QString& p)
{
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    return p.size() == 8 && std::all_of(p.begin(), p.end(), [](QChar c) { return alphabet.contains(c); });
}

QString storedPassword(const MemoryCredentialStore& store)
{
    return store.secrets.value(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"));
}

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

QStringList linesOfKind(const QStringList& lines, const QString& kind)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.section(QLatin1Char('\t'), 2, 2) == kind)
            out.append(l.section(QLatin1Char('\t'), 3));
    return out;
}

} // namespace

TEST(FTPServer, FirstLaunchDefaults)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(s.route(), FTPRoute::lightroom);
    EXPECT_EQ(s.job(), "");
    EXPECT_EQ(s.inboxDir(), rig.home.path() + "/Pictures/FTP_IN");
    EXPECT_EQ(s.portState(), FTPPortState::off);
    EXPECT_EQ(s.lanIPs(), QStringList{"192.168.1.20"});
    EXPECT_EQ(s.primaryIP(), "192.168.1.20");
    EXPECT_EQ(s.subnetPrefix(), "192.168.1.");
    EXPECT_EQ(s.checkURL(), "http://192.168.1.20:" + QString::number(rig.env.checkPort));
    EXPECT_EQ(s.username(), "vorbel");
    EXPECT_TRUE(isPasswordText(s.password()));
    EXPECT_EQ(storedPassword(rig.credentials), s.password());
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(s.logPath(), rig.home.paths().logs() + "/ftp.log");
    EXPECT_EQ(rig.power.holds, 0);
}

TEST(FTPServer, SettingsAreReadOnceAndWrittenOnAssignment)
{
    const QList<std::pair<QString, FTPRoute>> routes{
        {"direct", FTPRoute::direct}, {"Direct", FTPRoute::lightroom}, {"", FTPRoute::lightroom}};
    for (const auto& [text, route] : routes) {
        ServerRig rig;
        rig.settings.setValue("ftpRoute", text);
        EXPECT_EQ(rig.make().route(), route) << text.toStdString();
    }
    ServerRig rig;
    rig.settings.setValue("ftpJob", "Wedding");
    rig.settings.setValue("ftpInbox", "/tmp/inbox");
    FTPServer& s = rig.make();
    EXPECT_EQ(s.job(), "Wedding");
    EXPECT_EQ(s.inboxDir(), "/tmp/inbox");
    s.setRoute(FTPRoute::direct);
    s.setJob("Party");
    s.setInboxDir(rig.home.path() + "/in");
    EXPECT_EQ(rig.settings.string("ftpRoute"), "direct");
    EXPECT_EQ(rig.settings.string("ftpJob"), "Party");
    EXPECT_EQ(rig.settings.string("ftpInbox"), rig.home.path() + "/in");
}

TEST(FTPServer, KnownPasswordIsKeptAndAnEmptyOneReplaced)
{
    ServerRig rig;
    rig.credentials.secrets.insert(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"), "abcd2345");
    EXPECT_EQ(rig.make().password(), "abcd2345");
    EXPECT_EQ(rig.credentials.writes, 0);

    ServerRig empty;
    empty.credentials.secrets.insert(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"), "");
    EXPECT_TRUE(isPasswordText(empty.make().password()));
    EXPECT_EQ(storedPassword(empty.credentials), empty.server->password());
}

TEST(FTPServer, LegacyPasswordMovesIntoTheCredentialStore)
{
    ServerRig rig;
    rig.settings.setValue("ftpPassword", "oldpass9");
    EXPECT_EQ(rig.make().password(), "oldpass9");
    EXPECT_EQ(storedPassword(rig.credentials), "oldpass9");
    EXPECT_FALSE(rig.settings.contains("ftpPassword"));
}

TEST(FTPServer, UnreachableStoreKeepsThePasswordForThisRunOnly)
{
    ServerRig legacy;
    legacy.credentials.reachable = false;
    legacy.settings.setValue("ftpPassword", "oldpass9");
    FTPServer& s = legacy.make();
    EXPECT_EQ(s.password(), "oldpass9");
    EXPECT_EQ(legacy.settings.string("ftpPassword"), "oldpass9"); // not lost
    EXPECT_FALSE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(linesOfKind(legacy.logLines(), "server").size(), 1);
    EXPECT_FALSE(legacy.logLines().join('\n').contains("oldpass9"));

    ServerRig none;
    none.credentials.reachable = false;
    FTPServer& t = none.make();
    EXPECT_TRUE(isPasswordText(t.password()));
    EXPECT_FALSE(none.settings.contains("ftpPassword")); // no plain-text copy
    EXPECT_FALSE(t.passwordStoreError().isEmpty());

    // Once the store answers again, a new password is kept there and the
    // old copy in the settings goes.
    legacy.credentials.reachable = true;
    QSignalSpy changed(&s, &FTPServer::passwordChanged);
    s.regeneratePassword();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(s.password(), "oldpass9");
    EXPECT_EQ(storedPassword(legacy.credentials), s.password());
    EXPECT_FALSE(legacy.settings.contains("ftpPassword"));
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
}

TEST(FTPServer, RandomPasswordsUseTheUnambiguousAlphabet)
{
    QSet<QChar> seen;
    for (int i = 0; i < 300; ++i) {
        const QString p = FTPServer::randomPassword();
        ASSERT_TRUE(isPasswordText(p)) << p.toStdString();
        for (QChar c : p)
            seen.insert(c);
    }
    EXPECT_GT(seen.size(), 25);
}

TEST(FTPServer, SwitchingOnOpensEveryPortOnceAndHoldsTheMachineAwake)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    QSignalSpy states(&s, &FTPServer::portStateChanged);
    rig.running();
    EXPECT_EQ(s.portState(), FTPPortState::ok);
    EXPECT_TRUE(s.listening());
    EXPECT_EQ(s.listeningPorts(), rig.env.ports);
    EXPECT_TRUE(s.checkListening());
    EXPECT_TRUE(rig.settings.boolean("ftpEnabled"));
    EXPECT_TRUE(QFileInfo(s.inboxDir()).isDir());
    EXPECT_EQ(rig.power.holds, 1);
    EXPECT_EQ(rig.power.lastReason, "Vorbel FTP");
    EXPECT_GE(states.count(), 2); // starting, then ok

    s.setEnabled(true); // already running: nothing more
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(rig.power.holds, 1);
    const QStringList server = linesOfKind(rig.logLines(), "server");
    ASSERT_EQ(server.size(), 1);
    EXPECT_EQ(server.first(), QStringLiteral("เปิดตู้รับไฟล์ พอร์ต %1/%2 · หน้าเช็ค %3")
                                  .arg(rig.env.ports[0])
                                  .arg(rig.env.ports[1])
                                  .arg(rig.env.checkPort));

    s.setEnabled(false);
    EXPECT_EQ(s.portState(), FTPPortState::off);
    EXPECT_FALSE(s.listening());
    EXPECT_TRUE(s.listeningPorts().isEmpty());
    EXPECT_FALSE(s.checkListening());
    EXPECT_EQ(rig.power.releases, 1);
    EXPECT_FALSE(rig.settings.boolean("ftpEnabled"));
    EXPECT_FALSE(FTPNet::someoneListens(rig.env.ports[0]));
    s.setEnabled(false);
    EXPECT_EQ(rig.power.releases, 1);
}

TEST(FTPServer, SwitchedOnAgainAtTheNextLaunch)
{
    ServerRig rig;
    rig.settings.setValue("ftpEnabled", true);
    FTPServer& s = rig.make();
    EXPECT_TRUE(s.enabled());
    EXPECT_EQ(s.portState(), FTPPortState::starting);
    EXPECT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::ok; }));
}

TEST(FTPServer, PortsTakenByAnotherProgramBackOff)
{
    ServerRig rig;
    TcpListener a, b;
    ASSERT_EQ(a.listen(rig.env.ports[0]), 0);
    ASSERT_EQ(b.listen(rig.env.ports[1]), 0);
    FTPServer& s = rig.make();
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::busy; }));
    const QString busy = QStringLiteral("เปิดพอร์ต %1/%2 ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่")
                             .arg(rig.env.ports[0])
                             .arg(rig.env.ports[1]);
    EXPECT_EQ(s.lastError(), busy);
    EXPECT_TRUE(s.checkListening());

    // Each failed attempt doubles the wait: 3, 6, 12, 24, 30, 30 s.
    for (int i = 0; i < 5; ++i) {
        s.listen(rig.env.ports[0]);
        testsupport::processEvents(std::chrono::milliseconds(20));
    }
    QStringList delays;
    for (const QString& l : linesOfKind(rig.logLines(), "server"))
        if (l.startsWith(QStringLiteral("เปิดพอร์ต %1 ").arg(rig.env.ports[0])))
            delays.append(l.section(QStringLiteral("ลองใหม่ใน "), 1));
    EXPECT_EQ(delays, (QStringList{"3 วิ", "6 วิ", "12 วิ", "24 วิ", "30 วิ", "30 วิ"}));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().contains("Address already in use"));

    // Dismissed, the text comes back with the next failed attempt.
    s.clearError();
    EXPECT_EQ(s.portState(), FTPPortState::starting);
    s.listen(rig.env.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::busy; }));

    // The port opens: the text goes, the state is ok.
    b.close();
    s.listen(rig.env.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::ok; }));
    EXPECT_TRUE(s.lastError().isEmpty());
    EXPECT_EQ(s.listeningPorts(), QList<quint16>{rig.env.ports[1]});
}

TEST(FTPServer, OnlyTheSecondPortOpensWithoutAProblemText)
{
    ServerRig rig;
    TcpListener other;
    ASSERT_EQ(other.listen(rig.env.ports[0]), 0);
    FTPServer& s = rig.make();
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::ok; }));
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(s.listeningPorts(), QList<quint16>{rig.env.ports[1]});
    EXPECT_EQ(s.portState(), FTPPortState::ok);
    EXPECT_TRUE(s.lastError().isEmpty());
    EXPECT_EQ(linesOfKind(rig.logLines(), "server").size(), 2); // the start and one retry line
}

TEST(FTPServer, PortStillHeldBySystemWaitsInShortSteps)
{
    ServerRig rig;
    QDateTime clock = QDateTime::currentDateTime();
    rig.env.now = [&] { return clock; };
    const int held0 = bindOnly(rig.env.ports[0]);
    const int held1 = bindOnly(rig.env.ports[1]);
    FTPServer& s = rig.make();
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::reopening; }));
    EXPECT_EQ(s.lastError(), QStringLiteral("กำลังเปิดพอร์ตใหม่ (รอระบบคืนพอร์ต ~30 วิ)…"));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().endsWith(QStringLiteral(" · รอระบบคืนพอร์ต · ลองใหม่ใน 2 วิ")));

    clock = clock.addSecs(61); // a minute later it is treated like a busy port
    s.listen(rig.env.ports[0]);
    s.listen(rig.env.ports[1]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::busy; }));
    EXPECT_TRUE(linesOfKind(rig.logLines(), "server").last().endsWith(QStringLiteral(") · ลองใหม่ใน 3 วิ")));
    ::close(held0);
    ::close(held1);
}

TEST(FTPServer, DayRollResetsTodaysCountersOnly)
{
    ServerRig rig;
    QDateTime clock(QDate(2024, 5, 1), QTime(23, 59));
    rig.env.now = [&] { return clock; };
    FTPServer& s = rig.make();
    const QString temp = rig.home.write("Pictures/FTP_IN/.ftp-1-a.png", "png bytes");
    FTPServer::Upload up{temp, "a.png", 9, 2.0, false, "192.168.1.31", false};
    s.store(up, [](FTPServer::StoreResult) {});
    ASSERT_EQ(s.stats().receivedToday, 1);
    ASSERT_TRUE(s.stats().avgSeconds);

    clock = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 10));
    s.tick();
    EXPECT_EQ(s.stats().receivedToday, 0);
    EXPECT_FALSE(s.stats().avgSeconds);
    EXPECT_EQ(s.stats().lastFile, "a.png");
    EXPECT_EQ(s.stats().lastReceived, QDateTime(QDate(2024, 5, 1), QTime(23, 59)));
    EXPECT_EQ(s.camLedger().day, "2024-05-02");
    EXPECT_TRUE(s.cameras().isEmpty());
}

TEST(FTPServer, InboxCountFollowsTheFolderAndTheRoute)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    rig.home.write("Pictures/FTP_IN/IMG_1.JPG", "x");
    rig.home.write("Pictures/FTP_IN/.DS_Store", "x");
    QDir().mkpath(rig.home.path() + "/Pictures/FTP_IN/_suspect");
    s.tick();
    EXPECT_EQ(s.stats().pending, 1);

    // On the direct route `pending` counts resizes in flight: none now.
    s.setRoute(FTPRoute::direct);
    EXPECT_EQ(s.stats().pending, 0);
    rig.home.write("Pictures/FTP_IN/IMG_2.JPG", "x");
    s.tick();
    EXPECT_EQ(s.stats().pending, 0);
    s.setRoute(FTPRoute::lightroom);
    EXPECT_EQ(s.stats().pending, 2);

    QDir(rig.home.path() + "/Pictures/FTP_IN").removeRecursively();
    s.tick();
    EXPECT_EQ(s.stats().pending, 0);
}

TEST(FTPServer, AddressRefreshKeepsTheLastGoodList)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    QSignalSpy changed(&s, &FTPServer::lanIPsChanged);
    rig.interfaces = {{"wlan0", "192.168.1.20", true, true, true, false}, {"eth0", "10.0.0.7", true, true, true, false}};
    s.refreshIPs();
    EXPECT_EQ(s.lanIPs(), (QStringList{"192.168.1.20", "10.0.0.7"}));
    s.refreshIPs();
    EXPECT_EQ(changed.count(), 1);

    rig.env.interfaces = [] { return std::optional<QList<NetInterfaces::Entry>>(); };
    FTPServer unreadable(rig.env);
    EXPECT_TRUE(unreadable.lanIPs().isEmpty());
    EXPECT_FALSE(unreadable.checkURL());

    rig.interfaces = {{"wlan0", "169.254.7.7", true, true, true, false}};
    s.refreshIPs();
    EXPECT_TRUE(s.lanIPs().isEmpty());
    EXPECT_FALSE(s.primaryIP());
    EXPECT_FALSE(s.subnetPrefix());
}

TEST(FTPServer, DropWordingAndCounting)
{
    using K = FTPEventKind;
    const QString timeout = QStringLiteral("กล้องเงียบหายไป ~3 นาที (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)");
    const QList<std::tuple<QString, bool, FTPServer::DropInfo>> cases{
        {"ETIMEDOUT", false, {false, K::disconnect, timeout}},
        {"ECONNRESET", false, {true, K::drop, QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ")}},
        {"FIN", false, {true, K::drop, QStringLiteral("กล้องตัดการเชื่อมต่อเอง")}},
        {"EPIPE", false, {true, K::drop, QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)")}},
        {"ETIMEDOUT", true, {true, K::drop, QStringLiteral("หลุดระหว่างส่ง DSC_1.JPG: ") + timeout + QStringLiteral(" · ได้ 812 KB")}},
    };
    for (const auto& [why, mid, info] : cases)
        EXPECT_EQ(FTPServer::dropInfo(why, mid, 812, "DSC_1.JPG"), info) << why.toStdString();
    EXPECT_EQ(FTPServer::dropInfo("FIN", true, 0, "").detail,
              QStringLiteral("หลุดระหว่างส่งไฟล์: กล้องตัดการเชื่อมต่อเอง · ได้ 0 KB"));
}

TEST(FTPServer, EventListKeepsTheNewestForty)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    for (int i = 1; i <= 41; ++i)
        s.record(FTPEventKind::error, "192.168.1.31", QString::number(i));
    ASSERT_EQ(s.events().size(), 40);
    EXPECT_EQ(s.events().first().detail, "41");
    EXPECT_EQ(s.events().last().detail, "2");
    EXPECT_EQ(linesOfKind(rig.logLines(), "error").size(), 41);
}

TEST(FTPServer, ProblemTextsNameTheFile)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    s.noteTruncated("DCIM/IMG_9.JPG");
    EXPECT_EQ(s.lastError(), QStringLiteral("ไฟล์ IMG_9.JPG มาไม่ครบ (Wi-Fi สะดุด?) — ถ้ากล้องไม่ส่งซ้ำใน 1 นาที ให้ปิด-เปิดกล้อง (หรือเปิด Keep connection)"));
    s.noteDiskError("IMG_9.JPG");
    EXPECT_EQ(s.lastError(), QStringLiteral("เขียนไฟล์ IMG_9.JPG ลงดิสก์ไม่ได้ (ดิสก์เต็ม?) — เคลียร์พื้นที่แล้วให้กล้องส่งใหม่"));
    s.clearError();
    EXPECT_TRUE(s.lastError().isEmpty());
}
