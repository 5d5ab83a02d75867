// Cameras on the network: clients in a network namespace reach the server
// from addresses that are not loopback, so events, counters and log lines
// appear as they do for real cameras.
#include "FtpTestClient.h"
#include "ImageFixtures.h"
#include "NetnsLab.h"
#include "QtPrinters.h"
#include "ServerRig.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kPhoto = fixtures::jpeg({1600, 1200});

// A server rig whose clients sit in a network namespace with two camera addresses, cam(0) and
// cam(1). Settings in env and the stored credentials have to be changed before ready(), because
// ready() makes the server from them.
struct CameraRig : ServerRig {
    NetnsLab lab{2};
    int firstConnects = 0;

    CameraRig() {}
    // Returns false before any server is made when there is no namespace. firstConnect is hooked
    // up before running(), so that the first connection is counted.
    bool ready()
    {
        if (!lab.available())
            return false;
        make();
        QObject::connect(server.get(), &FTPServer::firstConnect, [this] { ++firstConnects; });
        running();
        return true;
    }
    // A client whose sockets live in the namespace.
    FtpTestClient* camera() const
    {
        // The caller owns the client. Its socket function captures this rig, so the rig has to
        // outlive it; the tests declare the rig first for that reason.
        return new FtpTestClient(lab.hostAddress(), env.ports.first(),
                                 [this](int family) { return lab.socket(family); });
    }
    // Keeps the server's order, which is newest first: a finished session reads disconnect,
    // upload, login, connect.
    QStringList events() const
    {
        QStringList out;
        for (const FTPEvent& e : server->events())
            out.append(rawValue(e.kind) + ' ' + e.detail);
        return out;
    }
    // "kind<TAB>text" of every log line of one address.
    QStringList logOf(const QString& ip) const
    {
        QStringList out;
        // Fields are counted from 0, so this compares the second one, the address. Everything from
        // the third field on is kept, including further tabs. Unlike events(), the lines run from
        // oldest to newest.
        for (const QString& l : logLines())
            if (l.section('\t', 1, 1) == ip)
                out.append(l.section('\t', 2));
        return out;
    }
    QString cam(int n = 0) const { return lab.cameraAddress(n); }
};

// Makes and starts the server as well as checking for the namespace, so use it once per test,
// after the settings are changed. GTEST_SKIP returns from the enclosing function, so it belongs in
// the test body and not in a lambda or helper.
#define REQUIRE_LAB(rig)                                                                                             \
    if (!(rig).ready())                                                                                              \
    GTEST_SKIP() << "no network namespace: " << (rig).lab.whyNot().toStdString()

} // namespace

TEST(FTPCamera, SessionIsRecordedCountedAndLogged)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    const QStringList replies = onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        QStringList out{c->connect(rig.cam()), c->login("VORBEL", pass)};
        const QString pasv = c->cmd("PASV");
        // Keeps the text up to the bracket plus as many characters as the address has. Commas
        // replace dots one for one, so the lengths match, and the port numbers, which differ from
        // run to run, are cut off.
        out << pasv.left(pasv.indexOf('(') + 1 + rig.lab.hostAddress().size());
        out << c->store("DSC_0001.JPG", kPhoto) << c->cmd("QUIT");
        return out;
    });
    const QString host = rig.lab.hostAddress();
    EXPECT_EQ(replies, (QStringList{"220 VORBEL VI VADI FTP ready", "230 Logged in",
                                    "227 Entering Passive Mode (" + QString(host).replace('.', ','),
                                    "226 Transfer complete", "221 Bye"}));
    // Connect, login, upload and disconnect make four. The disconnect may be recorded only after
    // the client has read its 221, hence the wait.
    testsupport::waitUntil([&] { return rig.server->events().size() == 4; });

    const QString port = QString::number(rig.ftpPort());
    QStringList events = rig.events();
    // Cuts the duration and speed, which vary. The size before them stays, since its number is
    // followed by KB and does not match the pattern.
    events.replaceInStrings(QRegularExpression(" · [0-9.]+ วิ · .*"), "");
    EXPECT_EQ(events, (QStringList{QStringLiteral("disconnect กล้องตัดการเชื่อมต่อ (ปกติ)"),
                                   QStringLiteral("upload DSC_0001.JPG · %1 KB").arg(kPhoto.size() / 1024),
                                   QStringLiteral("login ล็อกอินสำเร็จ"),
                                   QStringLiteral("connect มีอุปกรณ์ต่อเข้ามาที่พอร์ต ") + port}));
    EXPECT_EQ(rig.server->events().first().ip, rig.cam());

    const FTPStats st = rig.server->stats();
    EXPECT_EQ(st.receivedToday, 1);
    // The last camera has left, so the address is cleared, while the time of the last connection
    // is kept.
    EXPECT_FALSE(st.connectedFrom);
    EXPECT_TRUE(st.lastConnectedAt);
    EXPECT_EQ(st.drops, 0);
    EXPECT_EQ(rig.firstConnects, 1);
    const FTPCameraStats cam = rig.server->cameras().value(rig.cam());
    EXPECT_EQ(cam.receivedToday, 1);
    EXPECT_EQ(cam.bytesToday, kPhoto.size());
    EXPECT_EQ(cam.liveSessions, 0);
    EXPECT_EQ(cam.lastFile, "DSC_0001.JPG");

    QStringList log = rig.logOf(rig.cam());
    log.replaceInStrings(QRegularExpression("\tDSC_0001.JPG · .*"), "\tDSC_0001.JPG · …");
    log.replaceInStrings(QRegularExpression("silent=\\d+s"), "silent=Ns");
    // The PASV line is the test's own command; the EPSV after it comes from store(), which opens
    // its own data connection. After QUIT the session ends with why=local, and mid=0 kb=0 says
    // that no file was under way.
    EXPECT_EQ(log, (QStringList{"connect\t" + QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต ") + port,
                                "cmd\tUSER VORBEL", "cmd\tPASS ****", QStringLiteral("login\tล็อกอินสำเร็จ"),
                                "cmd\tPASV", "cmd\tEPSV", "cmd\tSTOR DSC_0001.JPG", "upload\tDSC_0001.JPG · …",
                                "cmd\tQUIT", "end\twhy=local mid=0 kb=0 silent=Ns",
                                QStringLiteral("disconnect\tกล้องตัดการเชื่อมต่อ (ปกติ)")}));
}

TEST(FTPCamera, DropsAreToldApartAndCounted)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    onWorker([&] {
        // Never logged in, closes in order.
        std::unique_ptr<FtpTestClient> a(rig.camera());
        a->connect(rig.cam());
        ::shutdown(a->fd(), SHUT_WR);
        // The half-close sends a FIN but leaves the socket readable, so the client can wait here
        // until the server closes its side.
        a->waitClosed();
        // Logged in and idle, then a reset.
        std::unique_ptr<FtpTestClient> b(rig.camera());
        b->connect(rig.cam());
        b->login("vorbel", pass);
        b->reset();
        return 0;
    });
    // Only the second client counts as a drop. The first never logged in, so its end is a plain
    // disconnect, logged as "end" with why=FIN.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.server->stats().drops == 1; }));
    EXPECT_EQ(rig.events().mid(0, 1), QStringList{QStringLiteral("drop กล้องรีเซ็ตการเชื่อมต่อ")});
    EXPECT_TRUE(rig.events().contains(QStringLiteral("disconnect ตัดการเชื่อมต่อ (ยังไม่ได้ล็อกอิน)")));
    EXPECT_EQ(rig.server->cameras().value(rig.cam()).drops, 1);
    EXPECT_TRUE(rig.logOf(rig.cam()).filter(QRegularExpression("^drop\twhy=ECONNRESET mid=0 kb=0 silent=\\d+s$")).size() == 1);
    EXPECT_TRUE(rig.logOf(rig.cam()).filter(QRegularExpression("^end\twhy=FIN mid=0 kb=0 silent=\\d+s$")).size() == 1);

    // A camera that resets in the middle of a file (its data connection
    // stays open until the server has noticed).
    const int data = onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        c->connect(rig.cam());
        c->login("vorbel", pass);
        // This descriptor outlives the client object, so the test closes it itself once the drop
        // has been counted.
        const int fd = c->openPassive();
        c->cmd("STOR DSC_0002.JPG");
        FtpTestClient::sendAll(fd, QByteArray(400 * 1024, 'x'));
        // Gives the server time to read all 400 KB before the reset. The event and the log line
        // below name exactly that amount.
        usleep(300'000);
        c->reset();
        return fd;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.server->stats().drops == 2; })) << rig.events().join("\n").toStdString() << rig.logLines().join("\n").toStdString();
    ::close(data);
    EXPECT_EQ(rig.events().first(),
              QStringLiteral("drop หลุดระหว่างส่ง DSC_0002.JPG: กล้องรีเซ็ตการเชื่อมต่อ · ได้ 400 KB"));
    // A drop leaves two lines at the end of the log: first this one with the technical reason,
    // then the one with the event's text. mid=1 marks a file cut off halfway.
    EXPECT_TRUE(rig.logOf(rig.cam()).last(2).first().startsWith("drop\twhy=ECONNRESET mid=1 kb=400 silent="));
    EXPECT_TRUE(rig.logOf(rig.cam()).last(2).first().endsWith("s file=DSC_0002.JPG"));
    // Hidden files are listed too, so a partial file kept under a hidden name would also show up.
    EXPECT_TRUE(QDir(rig.server->inboxDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The next run reads today's drops back from the log, as it does today's photos.
    rig.logLines(); // everything written
    // The old server has to be gone before make() builds the next one, which must learn the count
    // from the log and not from memory.
    rig.server.reset();
    // Drops are counted per day. If the clock set two seconds ahead already shows tomorrow, the
    // two drops are no longer today's and the check would fail for no good reason.
    if (QDateTime::currentDateTime().addSecs(2).date() != QDate::currentDate())
        GTEST_SKIP() << "restarted across midnight";
    rig.env.now = [] { return QDateTime::currentDateTime().addSecs(2); }; // a moment later
    FTPServer& again = rig.make();
    // The count may not be there as soon as make() returns, so it is polled.
    EXPECT_TRUE(testsupport::waitUntil([&] { return again.stats().drops == 2; })) << again.stats().drops;
}

// A camera that drops off the Wi-Fi in the middle of a file (no reset, no
// close: it is simply gone) is noticed by the connection's own time-outs
// (shortened here): the session ends as a drop of that file, counted, the
// half file is deleted and the camera no longer shows as connected.
TEST(FTPCamera, CameraGoneFromTheNetworkMidFileIsADrop)
{
    CameraRig rig;
    // Both settings have to be in place before REQUIRE_LAB makes the server.
    rig.env.controlKeepAlive = {1, 1, 1};
    rig.env.dataKeepAlive = {1, 1, 4};
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    // Declared outside the worker's lambda so that the client stays open. If it were destroyed
    // there, its socket would close and the server could see an ordinary end instead of silence.
    std::unique_ptr<FtpTestClient> c(rig.camera());
    const int data = onWorker([&] {
        c->connect(rig.cam());
        c->login("vorbel", pass);
        const int fd = c->openPassive();
        c->cmd("STOR DSC_0004.JPG");
        FtpTestClient::sendAll(fd, QByteArray(400 * 1024, 'x'));
        return fd;
    });
    // Every byte has reached the server before the camera goes.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // SIOCOUTQ gives the bytes in the send queue that are unsent or not yet acknowledged, so 0
        // means the server's side has all 409,600 of them, the 400 KB expected below. Starting at
        // -1 keeps an untouched value from passing as 0.
        int unacknowledged = -1;
        return ioctl(data, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
    }));
    // Makes sure the address is set now, so that finding it cleared after the drop means
    // something.
    ASSERT_EQ(rig.server->stats().connectedFrom, rig.cam());
    ASSERT_TRUE(rig.lab.dropOff()) << rig.lab.whyNot().toStdString();

    // Even shortened time-outs take seconds to run out, so this wait gets a longer limit of its
    // own.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.server->stats().drops == 1; }, std::chrono::seconds(30)))
        << rig.events().join("\n").toStdString();
    EXPECT_EQ(rig.events().first(), QStringLiteral("drop หลุดระหว่างส่ง DSC_0004.JPG: กล้องเงียบหายไป ~20 วิ "
                                                   "(สัญญาณ Wi-Fi ขาด/ปิดกล้อง) · ได้ 400 KB"));
    EXPECT_FALSE(rig.server->stats().connectedFrom);
    const FTPCameraStats cam = rig.server->cameras().value(rig.cam());
    EXPECT_EQ(cam.drops, 1);
    EXPECT_EQ(cam.liveSessions, 0);
    // ETIMEDOUT tells this case from the reset above, which leaves ECONNRESET with the same mid
    // and kb fields.
    EXPECT_EQ(rig.logOf(rig.cam()).filter(QRegularExpression("^drop\twhy=ETIMEDOUT mid=1 kb=400 silent=\\d+s file=DSC_0004.JPG$")).size(), 1)
        << rig.logOf(rig.cam()).join("\n").toStdString();
    EXPECT_TRUE(QDir(rig.server->inboxDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ::close(data);
}

TEST(FTPCamera, LoginProblemsAndUnknownCommands)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        c->connect(rig.cam());
        c->login("nikon", "wrong");
        // The event for this attempt leaves the user name out, whereas the attempt before it shows
        // "nikon". Otherwise the password would appear in the event list.
        c->login(pass, "x"); // the password typed into the user name
        // Two failures so far. A third would make the server close the connection, so this attempt
        // has to succeed for the rest to run.
        c->login("vorbel", pass);
        c->cmd("XYZZY 1");
        // The same unknown command again adds no second event: the three errors expected below are
        // XYZZY, PASS and NOOP, one each.
        c->cmd("XYZZY 2");
        // The password in any shape a camera may send it, and a NUL.
        c->cmd("USER " + pass + " ");
        c->cmd("USER " + pass.toUpper());
        // A tab does not separate the command from its argument, so this counts as an unknown
        // command. Its event still names only PASS.
        c->cmd("PASS\t" + pass);
        // A bare CR does not end a command. The whole text is one USER line with one answer, so a
        // single reply() is read.
        c->sendRaw(("USER vorbel\rPASS " + pass + "\rNOOP\r\n").toUtf8());
        c->reply();
        // The length is given because the text contains a NUL, at which a plain C string would
        // end: 4 + 1 + 1 + 2 = 8 bytes.
        c->sendRaw(QByteArray("NOOP\0z\r\n", 8));
        c->reply();
        c->cmd("QUIT");
        return 0;
    });
    testsupport::waitUntil([&] { return rig.events().first().startsWith("disconnect"); });
    const QStringList events = rig.events();
    EXPECT_TRUE(events.contains(QStringLiteral("loginFailed รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: nikon)")));
    EXPECT_TRUE(events.contains(QStringLiteral("loginFailed รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง")));
    EXPECT_EQ(events.filter("error ").size(), 3);
    EXPECT_TRUE(events.contains(QStringLiteral("error คำสั่งที่ไม่รู้จัก: XYZZY")));
    EXPECT_TRUE(events.contains(QStringLiteral("error คำสั่งที่ไม่รู้จัก: PASS")));
    EXPECT_TRUE(events.contains(QStringLiteral("error คำสั่งที่ไม่รู้จัก: NOOP")));
    const QString log = rig.logLines().join('\n');
    // Ignores case because the password was also sent in capitals.
    EXPECT_FALSE(log.contains(pass, Qt::CaseInsensitive));
    // The four are the password given as the user name, the one with a trailing space, the one in
    // capitals and the line with the bare CRs. "nikon" and "vorbel" alone are not masked.
    EXPECT_EQ(log.count("\tcmd\tUSER ****"), 4);
    EXPECT_TRUE(log.contains("\tcmd\tPASS ****"));
    EXPECT_TRUE(log.contains("\tcmd\tNOOP\\x00z"));
}

TEST(FTPCamera, RepeatedFailedLoginsMakeOneLineWithACount)
{
    CameraRig rig;
    rig.env.failedLoginWindowMs = 1'500;
    REQUIRE_LAB(rig);
    onWorker([&] {
        // Three connections with three attempts each make 9 refusals. The first gets its own line
        // and the other 8 are gathered into one line with the count.
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<FtpTestClient> c(rig.camera());
            c->connect(rig.cam());
            for (int attempt = 0; attempt < 3; ++attempt)
                c->login("vorbel", "guess");
            // The server closes the connection after the third refusal.
            c->waitClosed();
        }
        return 0;
    });
    const QString refused = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)");
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.events().first().startsWith("loginFailed"); }));
    // The line with the count is a separate, later event, so wait for the newest event to carry
    // the " · " that only it has.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.events().first().contains(" · "); }));
    EXPECT_EQ(rig.events().filter("loginFailed"),
              (QStringList{"loginFailed " + refused + QStringLiteral(" · ซ้ำอีก 8 ครั้ง"), "loginFailed " + refused}));
    // Once the address keeps failing, its connections leave no more lines.
    EXPECT_LE(rig.logOf(rig.cam()).size(), 12);
}

// A login refused while the keyring is locked and a stand-in password
// serves is marked so, with the count of its repeats even when that is
// written once the keyring is unlocked; a refusal after that is not.
TEST(FTPCamera, LoginsRefusedWhileAStandInServesAreMarkedSo)
{
    CameraRig rig;
    rig.credentials.secrets.insert(MemoryCredentialStore::slot("app.vorbel.vivadi", "ftpPassword"), "abcd2345");
    rig.credentials.reachable = false; // locked at login
    REQUIRE_LAB(rig);
    ASSERT_TRUE(rig.server->passwordStandIn());
    onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        c->connect(rig.cam());
        for (int attempt = 0; attempt < 3; ++attempt)
            c->login("vorbel", "abcd2345"); // the cameras' password, kept in the keyring
        return c->waitClosed();
    });
    rig.credentials.reachable = true;
    rig.credentials.announce();
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.server->password() == "abcd2345"; }));
    ASSERT_FALSE(rig.server->passwordStandIn());
    onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        c->connect(rig.cam());
        return c->login("vorbel", "guess");
    });
    const auto refusals = [&] {
        QStringList out;
        for (const FTPEvent& e : rig.server->events())
            if (e.kind == FTPEventKind::loginFailed)
                out.append(e.detail + (e.standIn ? " [stand-in]" : ""));
        return out;
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return refusals().size() == 3; })) << refusals().join('\n').toStdString();
    const QString refused = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: vorbel)");
    // Newest first. The first of the three early refusals gets its own line and the other two
    // become the count, both marked. The refusal after the unlocking starts a line of its own,
    // without the mark, and is not added to that count.
    EXPECT_EQ(refusals(), (QStringList{refused, refused + QStringLiteral(" · ซ้ำอีก 2 ครั้ง [stand-in]"),
                                       refused + " [stand-in]"}));
}

TEST(FTPCamera, ConnectedFromFollowsTheCamerasLoggedIn)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    std::unique_ptr<FtpTestClient> a(rig.camera()), b(rig.camera());
    onWorker([&] {
        a->connect(rig.cam(0));
        a->login("vorbel", pass);
        b->connect(rig.cam(1));
        return b->login("vorbel", pass);
    });
    // With two cameras logged in, the one that came last is shown.
    EXPECT_EQ(rig.server->stats().connectedFrom, rig.cam(1));
    EXPECT_EQ(rig.server->cameras().size(), 2);
    onWorker([&] { return b->cmd("QUIT"); });
    testsupport::waitUntil([&] { return rig.server->cameras().value(rig.cam(1)).liveSessions == 0; });
    EXPECT_EQ(rig.server->stats().connectedFrom, rig.cam(1)); // kept while a camera is logged in
    onWorker([&] { return a->cmd("QUIT"); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.server->stats().connectedFrom; }));
    // Two cameras connected, yet the signal came once: it marks the first connection to the
    // server, not the first of each camera.
    EXPECT_EQ(rig.firstConnects, 1);
}

TEST(FTPCamera, DataPortServesOnlyItsOwnCamera)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString pass = rig.server->password();
    const QString final = onWorker([&] {
        std::unique_ptr<FtpTestClient> c(rig.camera());
        c->connect(rig.cam(0));
        c->login("vorbel", pass);
        const QString epsv = c->cmd("EPSV");
        // The reply ends in the form (|||50123|). The text after the three bars, up to the next
        // one, is the port: here 50123.
        const quint16 port = quint16(epsv.section("(|||", 1).section('|', 0, 0).toUInt());
        // Another device on the network connects to that port first.
        FtpTestClient stranger(rig.lab.hostAddress(), port, [&](int f) { return rig.lab.socket(f); });
        stranger.open(rig.cam(1));
        const bool strangerClosed = stranger.waitClosed();
        // The camera itself still gets its data connection.
        FtpTestClient own(rig.lab.hostAddress(), port, [&](int f) { return rig.lab.socket(f); });
        // The stranger's attempt must not use up the port, so the camera's own connection to the
        // same port still has to succeed.
        own.open(rig.cam(0));
        c->cmd("STOR DSC_0003.JPG");
        FtpTestClient::sendAll(own.fd(), kPhoto);
        ::shutdown(own.fd(), SHUT_WR);
        // cmd() has already read the preliminary answer to STOR, so this reads the final one. That
        // comes only after the data connection's sending side is shut down, since this marks the
        // end of the file.
        return (strangerClosed ? QString("closed ") : QString("open ")) + c->reply();
    });
    EXPECT_EQ(final, "closed 226 Transfer complete");
    // The refusal is logged under the stranger's address, not the camera's.
    EXPECT_EQ(rig.logOf(rig.cam(1)).filter("refused\t").size(), 1);
    EXPECT_EQ(rig.server->stats().receivedToday, 1);
}

TEST(FTPCamera, CurlUploadsPassiveAndActive)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    const QString file = rig.home.write("camera/DSC_%1.JPG", kPhoto);
    const QString url = QStringLiteral("ftp://vorbel:%1@%2:%3/")
                            .arg(rig.server->password(), rig.lab.hostAddress())
                            .arg(rig.ftpPort());
    // The four ways curl can open a data connection, in order: EPSV, PASV, EPRT and PORT. The last
    // two are active, which is why two such commands are expected in the log.
    const QList<QStringList> modes{{}, {"--disable-epsv"}, {"--ftp-port", "-"}, {"--ftp-port", "-", "--disable-eprt"}};
    int n = 0;
    for (const QStringList& mode : modes) {
        const QString name = QStringLiteral("DSC_%1.JPG").arg(++n);
        QByteArray out;
        const int code = rig.lab.run(QStringList{"curl", "-sS", "-v", "--max-time", "20", "-T", file} + mode
                                         + QStringList{url + name},
                                     &out);
        EXPECT_EQ(code, 0) << mode.join(' ').toStdString() << "\n" << out.toStdString();
        // With -v curl prints each server reply after "< ", so this checks the server's own words
        // and not just curl's exit code.
        EXPECT_TRUE(out.contains("< 226 Transfer complete")) << out.toStdString();
        EXPECT_EQ(readFile(rig.server->inboxDir() + "/" + name), kPhoto) << name.toStdString();
    }
    EXPECT_EQ(rig.server->stats().receivedToday, 4);
    const QStringList uploads = rig.logOf(rig.cam()).filter(QRegularExpression("^upload\tDSC_[1-4].JPG · "));
    EXPECT_EQ(uploads.size(), 4);
    EXPECT_EQ(rig.logOf(rig.cam()).filter(QRegularExpression("^cmd\t(EPRT|PORT) ")).size(), 2);
}

TEST(FTPCamera, CurlOnTheDirectRouteGetsAResizedPhoto)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    rig.server->setRoute(FTPRoute::direct);
    rig.server->setJob("Wedding");
    const QString file = rig.home.write("camera/big.jpg", fixtures::jpeg({4000, 3000}));
    QByteArray out;
    const int code = rig.lab.run({"curl", "-sS", "-v", "--max-time", "30", "-T", file,
                                  QStringLiteral("ftp://vorbel:%1@%2:%3/DSC_0100.JPG")
                                      .arg(rig.server->password(), rig.lab.hostAddress())
                                      .arg(rig.ftpPort())},
                                 &out);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("< 226 Transfer complete"));
    // The reply comes before the resize.
    const QString job = rig.home.path() + "/Pictures/Vorbel_OUT/Wedding";
    // The count goes up once the resized files are in place, so it is what to wait for before
    // measuring them.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.server->cameras().value(rig.cam()).receivedToday == 1; }));
    // The long side becomes 2048 and the short one follows: 3000 × 2048 / 4000 = 1536. The
    // thumbnail does the same with 480: 3000 × 480 / 4000 = 360. The extension is written in lower
    // case.
    EXPECT_EQ(fixtures::imageSize(job + "/DSC_0100.jpg"), QSize(2048, 1536));
    EXPECT_EQ(fixtures::imageSize(job + "/thumbs/DSC_0100.jpg"), QSize(480, 360));
}

TEST(FTPCamera, PhoneOpensTheCheckPage)
{
    CameraRig rig;
    REQUIRE_LAB(rig);
    QByteArray page;
    const int code = rig.lab.run({"curl", "-sS", "--max-time", "10",
                                  QStringLiteral("http://%1:%2/").arg(rig.lab.hostAddress()).arg(rig.env.checkPort)},
                                 &page);
    EXPECT_EQ(code, 0);
    const QString text = QString::fromUtf8(page);
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>มือถือเครื่องนี้ต่อถึงคอมพิวเตอร์ได้</h1>")));
    EXPECT_TRUE(text.contains("<td class=v>" + rig.lab.hostAddress() + "</td>"));
    EXPECT_EQ(rig.server->lastCheckFrom(), rig.cam());
    EXPECT_EQ(rig.events().first(), QStringLiteral("phoneCheck มือถือเปิดหน้าเช็คได้ = ต่อถึงคอมพิวเตอร์"));

    // Browsers ask for this icon by themselves, so it must not add a second event for the same
    // visit.
    rig.lab.run({"curl", "-sS", "--max-time", "10",
                 QStringLiteral("http://%1:%2/favicon.ico").arg(rig.lab.hostAddress()).arg(rig.env.checkPort)});
    EXPECT_EQ(rig.server->events().size(), 1);
}
