// The server object: settings, start and stop, how its parts' state reaches
// its consumers, the inbox count and the LAN addresses.
#include "ImageFixtures.h"
#include "ServerRig.h"

#include "QtPrinters.h"

#include "ftp/FTPNet.h"
#include "ftp/TcpListener.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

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
    // The password reaches the credential store some time after the server is made, so the
    // comparison has to wait for it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !storedPassword(rig.credentials).isEmpty(); }));
    EXPECT_TRUE(isPasswordText(s.password()));
    EXPECT_EQ(storedPassword(rig.credentials), s.password());
    EXPECT_TRUE(s.passwordStoreError().isEmpty());
    EXPECT_EQ(s.logPath(), rig.home.paths().logs() + "/ftp.log");
    // Making the server must not keep the machine awake; that begins with switching on.
    EXPECT_EQ(rig.power.holds, 0);
}

TEST(FTPServer, AStoredRouteStaysAndAnythingElseIsTheDefaultOne)
{
    // The default where no Lightroom plug-in can be at work.
    const QList<std::pair<QString, FTPRoute>> routes{
        {"", FTPRoute::direct}, {"Direct", FTPRoute::direct}, {"lightroom", FTPRoute::lightroom}, {"direct", FTPRoute::direct}};
    for (const auto& [text, route] : routes) {
        ServerRig rig;
        rig.env.defaultRoute = FTPRoute::direct;
        // An empty text here means the key is never written, as on a first launch. The next test
        // stores an empty string instead, and both end at the default route.
        if (!text.isEmpty())
            rig.settings.setValue("ftpRoute", text);
        EXPECT_EQ(rig.make().route(), route) << text.toStdString();
    }
}

TEST(FTPServer, SettingsAreReadOnceAndWrittenOnAssignment)
{
    // The match is exact: "Direct" with a capital is not a known route and falls back to the rig's
    // default, lightroom.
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
    // The values have to be stored before this line, since the server reads them while it is made.
    FTPServer& s = rig.make();
    EXPECT_EQ(s.job(), "Wedding");
    EXPECT_EQ(s.inboxDir(), "/tmp/inbox");
    s.setRoute(FTPRoute::direct);
    s.setJob("Party");
    s.setInboxDir(rig.home.path() + "/in");
    // Read from the settings and not from the server, to show that each setter wrote its value
    // through at once.
    EXPECT_EQ(rig.settings.string("ftpRoute"), "direct");
    EXPECT_EQ(rig.settings.string("ftpJob"), "Party");
    EXPECT_EQ(rig.settings.string("ftpInbox"), rig.home.path() + "/in");
}

TEST(FTPServer, SwitchingOnOpensEveryPortOnceAndHoldsTheMachineAwake)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    // Connected before the switch-on, or the change to "starting" would be missed and the count of
    // two below not reached.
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
    // Gives a wrongly repeated start the time to show itself in the holds and in the log.
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(rig.power.holds, 1);
    const QStringList server = linesOfKind(rig.logLines(), "server");
    // A single line proves two things: the second switch-on logged nothing, and no port needed a
    // retry, which would have added a line of its own.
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
    // Asks from outside the server object, so that a socket left open behind a state of "off"
    // would be noticed.
    EXPECT_FALSE(FTPNet::someoneListens(rig.env.ports[0]));
    // Holds and releases have to stay paired: switching off what is already off must not release a
    // second time.
    s.setEnabled(false);
    EXPECT_EQ(rig.power.releases, 1);
}

TEST(FTPServer, SwitchedOnAgainAtTheNextLaunch)
{
    ServerRig rig;
    rig.settings.setValue("ftpEnabled", true);
    FTPServer& s = rig.make();
    EXPECT_TRUE(s.enabled());
    // The ports open later, from the event loop, so right after construction the state is still
    // "starting".
    EXPECT_EQ(s.portState(), FTPPortState::starting);
    EXPECT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::ok; }));
}

TEST(FTPServer, PortProblemIsTheProblemTextUntilDismissed)
{
    ServerRig rig;
    // Both camera ports have to be taken for a problem text. With one of them open the state is
    // ok, as the next test shows.
    TcpListener a, b;
    ASSERT_EQ(a.listen(rig.env.ports[0]), 0);
    ASSERT_EQ(b.listen(rig.env.ports[1]), 0);
    FTPServer& s = rig.make();
    QSignalSpy changed(&s, &FTPServer::lastErrorChanged);
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.portState() == FTPPortState::busy; }));
    const QString busy = QStringLiteral("เปิดพอร์ต %1/%2 ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่")
                             .arg(rig.env.ports[0])
                             .arg(rig.env.ports[1]);
    EXPECT_EQ(s.lastError(), busy);
    EXPECT_EQ(s.portError(), busy);
    // Two ports failed but the text was set once, so the user is not told twice.
    EXPECT_EQ(changed.count(), 1);
    // The check port opens independently of the camera ports and can still serve while they are
    // busy.
    EXPECT_TRUE(s.checkListening());

    // Dismissing removes the text without stopping the retries, so the state returns to "starting"
    // until another attempt fails. No events run before the checks, so a retry cannot bring the
    // text back in between.
    s.clearError();
    EXPECT_EQ(s.portState(), FTPPortState::starting);
    EXPECT_TRUE(s.lastError().isEmpty());
    EXPECT_TRUE(s.portError().isEmpty());

    s.setEnabled(false);
    EXPECT_EQ(s.portState(), FTPPortState::off);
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
    // The first retry is due after 3 seconds, well beyond the 50 ms waited above, so a second
    // failure line is not expected yet.
    EXPECT_EQ(linesOfKind(rig.logLines(), "server").size(), 2); // the start and one retry line
}

TEST(FTPServer, InboxCountFollowsTheFolderAndTheRoute)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    // The inbox is listed off the main thread: the count comes a moment later.
    const auto pendingOnceListed = [&s](qint64 expected) {
        // The result of the wait is ignored on purpose: returning the current count lets a failed
        // expectation print the number that was really there.
        testsupport::waitUntil([&] { return s.stats().pending == expected; });
        return s.stats().pending;
    };
    rig.home.write("Pictures/FTP_IN/IMG_1.JPG", "x");
    rig.home.write("Pictures/FTP_IN/.DS_Store", "x");
    QDir().mkpath(rig.home.path() + "/Pictures/FTP_IN/_suspect");
    s.tick();
    // One of three entries counts: the hidden .DS_Store and the _suspect folder are not photos
    // waiting in the inbox.
    EXPECT_EQ(pendingOnceListed(1), 1);

    // On the direct route `pending` counts resizes in flight: none now.
    s.setRoute(FTPRoute::direct);
    // Checked without waiting, because the number changes its meaning with the route at once and
    // needs no new listing.
    EXPECT_EQ(s.stats().pending, 0);
    rig.home.write("Pictures/FTP_IN/IMG_2.JPG", "x");
    s.tick();
    EXPECT_EQ(s.stats().pending, 0);
    s.setRoute(FTPRoute::lightroom);
    // The count includes IMG_2, which arrived while the other route was active.
    EXPECT_EQ(pendingOnceListed(2), 2);

    QDir(rig.home.path() + "/Pictures/FTP_IN").removeRecursively();
    s.tick();
    // A folder that has vanished counts as empty, and the old number must not linger.
    EXPECT_EQ(pendingOnceListed(0), 0);
}

// The inbox is counted as the server is made, on either route, without
// waiting for the first tick; until that count is in, the files it holds are
// not known, never "none".
TEST(FTPServer, TheInboxIsCountedAtOnceAndUnknownUntilThen)
{
    for (const FTPRoute route : {FTPRoute::direct, FTPRoute::lightroom}) {
        SCOPED_TRACE(rawValue(route).toStdString());
        ServerRig rig;
        rig.settings.setValue("ftpRoute", rawValue(route));
        rig.home.write("Pictures/FTP_IN/IMG_1.JPG", "x");
        rig.home.write("Pictures/FTP_IN/IMG_2.JPG", "x");
        FTPServer& s = rig.make();
        // Comparing optionals lets both valid outcomes pass: no value yet, or 2 if the listing was
        // very quick. A plain 0 is the one answer that would mislead.
        EXPECT_NE(std::optional<qint64>(s.stats().inInbox(route)), std::optional<qint64>(0))
            << "known to hold nothing before it was counted";
        EXPECT_TRUE(testsupport::waitUntil([&] { return s.stats().inInbox(route) == 2; }));
    }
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
    // The second refresh found the same two addresses, so it sent no signal; consumers hear of
    // real changes alone.
    EXPECT_EQ(changed.count(), 1);

    // No value stands for interfaces that could not be read, as opposed to an empty list. This
    // server has no earlier addresses to fall back on, so it has neither an address nor a check
    // URL.
    rig.env.interfaces = [] { return std::optional<QList<NetInterfaces::Entry>>(); };
    FTPServer unreadable(rig.env);
    EXPECT_TRUE(unreadable.lanIPs().isEmpty());
    EXPECT_FALSE(unreadable.checkURL());

    // 169.254.x.x is the link-local range a machine gives itself when it gets no address from the
    // network, so it is not offered to cameras. With nothing else left, the list is empty and the
    // values derived from it are absent.
    rig.interfaces = {{"wlan0", "169.254.7.7", true, true, true, false}};
    s.refreshIPs();
    EXPECT_TRUE(s.lanIPs().isEmpty());
    EXPECT_FALSE(s.primaryIP());
    EXPECT_FALSE(s.subnetPrefix());
}


TEST(FTPServer, StartSweepsTemporaryFilesAnEarlierRunLeft)
{
    ServerRig rig;
    // Ten minutes back, so these files look abandoned. The sweep goes by age as well as name,
    // since a fresh temporary file may belong to an upload still being written.
    const QDateTime crashed = QDateTime::currentDateTime().addSecs(-600);
    // Both names have the full pattern: ".ftp-", eight hex digits, a dash, the photo's name and
    // ".tmp". One lies in the inbox and one in a job folder, as the sweep covers both places.
    const QStringList stale{"Pictures/FTP_IN/.ftp-1A2B3C4D-IMG_0001.JPG.tmp",
                            "Pictures/Vorbel_OUT/Wedding/.ftp-5E6F7A8B-DSC_0002.JPG.tmp"};
    // The first three lack part of the pattern and are kept for their names; the last has all of
    // it and is kept for its age.
    const QStringList kept{"Pictures/FTP_IN/IMG_0003.JPG", "Pictures/FTP_IN/.ftp-notes.txt",
                           "Pictures/Vorbel_OUT/Wedding/DSC_0004.jpg.tmp",
                           "Pictures/Vorbel_OUT/Wedding/.ftp-9C0D1E2F-DSC_0005.JPG.tmp"}; // written just now
    for (const QString& path : stale + kept) {
        rig.home.write(path, "bytes");
        QFile f(rig.home.path() + '/' + path);
        // The other kept files are made old too, so that age cannot be what saves them.
        if (!path.endsWith("DSC_0005.JPG.tmp"))
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(crashed, QFileDevice::FileModificationTime));
    }
    rig.running();
    // The sweep may still be at work when the ports are open. Waiting until the stale files are
    // gone also makes the check of the kept ones meaningful.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::none_of(stale.begin(), stale.end(),
                            [&](const QString& p) { return QFileInfo::exists(rig.home.path() + '/' + p); });
    }));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(rig.home.path() + '/' + path)) << path.toStdString();
}

TEST(FTPServer, PhotosAnEarlierRunAnsweredAreResizedEvenWhileSwitchedOff)
{
    // The camera heard "226" for a photo the application had not resized when
    // it stopped; it starts again with receiving switched off and its output
    // in another folder than the default one.
    ServerRig rig;
    FTPServer& server = rig.make();
    ASSERT_FALSE(server.enabled());
    const QString root = rig.home.path() + "/Pictures/Delivered";
    // Has to be set before resumeInterrupted, which looks for leftover uploads under this folder.
    server.outDir = [root] { return root; };
    // The ".resize" ending marks an upload that was received completely and still awaits its
    // resize, unlike the ".tmp" files swept above. The photo's name inside it gives the output
    // name: DSC_0007.JPG becomes DSC_0007.jpg.
    rig.home.write("Pictures/Delivered/Wedding/.ftp-1A2B3C4D-DSC_0007.JPG.resize", fixtures::jpeg({3000, 2000}));
    server.resumeInterrupted();
    const QString job = root + "/Wedding";
    // The job is done when both outputs exist and the waiting source is gone; a source left behind
    // would be resized again at the next start.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return QFileInfo::exists(job + "/DSC_0007.jpg") && QFileInfo::exists(job + "/thumbs/DSC_0007.jpg")
            && !QFileInfo::exists(job + "/.ftp-1A2B3C4D-DSC_0007.JPG.resize");
    }));
    // Asked again (switched on later), it makes no second copy.
    server.resumeInterrupted();
    testsupport::processEvents();
    // A second copy would show up here as another file beside the first. The thumbs folder is not
    // listed because the filter takes files alone, and .received is the record of photos already
    // given to this job.
    EXPECT_EQ(QDir(job).entryList(QDir::Files | QDir::Hidden), (QStringList{".received", "DSC_0007.jpg"}));
}
