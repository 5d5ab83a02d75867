// The control and data connections, driven by a real client over loopback.
#include "FtpTestClient.h"
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "ServerRig.h"

#include "ftp/FTPNet.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kPhoto = fixtures::jpeg({800, 600});

struct SessionRig : ServerRig {
    SessionRig() { running(); }
    FtpTestClient client() const { return FtpTestClient("127.0.0.1", env.ports.first()); }
    QStringList inbox() const { return QDir(server->inboxDir()).entryList(QDir::Files | QDir::Hidden); }
};

struct Exchange {
    QString line;
    QString reply;
};

// Sends each line and collects the replies, after login when `pass` is set.
QStringList talk(SessionRig& rig, const QStringList& lines, bool login = true)
{
    const QString pass = rig.server->password();
    const quint16 port = rig.ftpPort();
    return onWorker([=] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        if (login)
            c.login("vorbel", pass);
        QStringList replies;
        for (const QString& l : lines)
            replies.append(c.cmd(l));
        return replies;
    });
}

} // namespace

TEST(FTPSession, GreetingAndLogin)
{
    SessionRig rig;
    const QString pass = rig.server->password();
    const QStringList r = onWorker([&, port = rig.ftpPort()] {
        FtpTestClient c("127.0.0.1", port);
        QStringList out{c.connect()};
        out << c.cmd("user VORBEL") << c.cmd("PASS " + pass + " ") << c.cmd("USER  vorbel ")
            << c.cmd("PASS " + pass) << c.cmd("PASS " + pass);
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "331 Password required", "530 Login incorrect",
                              "331 Password required", "230 Logged in", "230 Already logged in"}));
    EXPECT_TRUE(rig.server->events().isEmpty()); // a loopback peer leaves no events
}

TEST(FTPSession, CommandsBeforeLogin)
{
    SessionRig rig;
    const QStringList r = talk(rig, {"NOOP", "SYST", "FEAT", "OPTS UTF8 ON", "AUTH TLS", "PBSZ 0", "PWD", "STOR x.jpg", "", "RETR x"},
                               false);
    EXPECT_EQ(r, (QStringList{"200 OK", "215 UNIX Type: L8",
                              "211-Features\r\n UTF8\r\n SIZE\r\n EPSV\r\n PASV\r\n211 End", "200 OK",
                              "502 TLS not supported", "502 TLS not supported", "530 Please login",
                              "530 Please login", "530 Please login", "530 Please login"}));
}

TEST(FTPSession, CommandTableAfterLogin)
{
    SessionRig rig;
    const QStringList r = talk(rig, {"TYPE I", "MODE S", "STRU F", "PWD", "CWD DCIM", "CWD 100NIKON", "XPWD",
                                     "CWD /abs", "PWD", "CDUP", "PWD", "MKD new", "DELE x", "RNFR a", "RMD d",
                                     "SIZE nothing.jpg", "REST 0", "REST 100", "PROT P", "RETR x.jpg", "APPE y",
                                     "", "retr again"});
    EXPECT_EQ(r, (QStringList{"200 Type set", "200 OK", "200 OK", "257 \"/\"", "250 OK", "250 OK",
                              "257 \"/DCIM/100NIKON\"", "250 OK", "257 \"/abs\"", "250 OK", "257 \"/\"",
                              "257 \"new\" created", "550 Not permitted", "550 Not permitted", "550 Not permitted",
                              "550 No such file", "350 Restarting at 0", "502 REST not supported",
                              "502 TLS not supported", "502 Not implemented", "502 Not implemented",
                              "502 Not implemented", "502 Not implemented"}));
}

TEST(FTPSession, TelnetBytesBeforeAborAndAbortWhileWaiting)
{
    SessionRig rig;
    rig.env.dataWaitMs = 30'000;
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        c.sendRaw("\xff\xf4\xff\xf2" "ABOR\r\n");
        QStringList out{c.reply()};
        c.cmd("EPSV");
        out << c.cmd("STOR waiting.jpg"); // nobody connects to the data port
        c.sendRaw("ABOR\r\n");
        out << c.reply() << c.reply();
        return out;
    });
    EXPECT_EQ(r, (QStringList{"226 Abort successful", "150 Ready to receive", "426 Transfer aborted",
                              "226 Abort successful"}));
    EXPECT_TRUE(rig.inbox().isEmpty());
}

TEST(FTPSession, QuitEndsTheSessionAndIgnoresWhatFollows)
{
    SessionRig rig;
    const auto [reply, closed] = onWorker([&, port = rig.ftpPort()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.sendRaw("QUIT\r\nNOOP\r\n");
        const QString r = c.reply();
        return std::make_pair(r, c.waitClosed());
    });
    EXPECT_EQ(reply, "221 Bye");
    EXPECT_TRUE(closed);
}

TEST(FTPSession, OverlongLineClosesTheConnection)
{
    SessionRig rig;
    const auto [accepted, tooLong] = onWorker([&, port = rig.ftpPort()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.sendRaw("NOOP" + QByteArray(8187, ' ') + "\r\n"); // 8192 bytes with the CR: fine
        const QString first = c.reply();
        c.sendRaw(QByteArray(8193, 'A'));
        const QString second = c.reply();
        c.waitClosed();
        return std::make_pair(first, second);
    });
    EXPECT_EQ(accepted, "200 OK");
    EXPECT_EQ(tooLong, "500 Line too long");
}

TEST(FTPSession, PassiveUploadEndsUpInTheInbox)
{
    SessionRig rig;
    const auto [pasv, prelim, final] = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int probe = c.openPassive(false);
        ::close(probe);
        QString p;
        const QString f = c.store("DCIM/IMG_0001.JPG", kPhoto, &p);
        return std::make_tuple(c.cmd("PASV"), p, f);
    });
    EXPECT_TRUE(pasv.startsWith("227 Entering Passive Mode (127,0,0,1,")) << pasv.toStdString();
    EXPECT_EQ(prelim, "150 Ready to receive");
    EXPECT_EQ(final, "226 Transfer complete");
    EXPECT_EQ(rig.inbox(), QStringList{"IMG_0001.JPG"});
    EXPECT_EQ(readFile(rig.server->inboxDir() + "/IMG_0001.JPG"), kPhoto);
    EXPECT_EQ(rig.server->stats().receivedToday, 1);
    EXPECT_EQ(talk(rig, {"SIZE IMG_0001.JPG"}), QStringList{"213 " + QString::number(kPhoto.size())});
}

TEST(FTPSession, ActiveUploadConnectsBackToTheCamera)
{
    SessionRig rig;
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        QString arg;
        const int listener = c.listenActive(&arg);
        QStringList out{c.cmd("PORT " + arg), c.cmd("STOR active.jpg")};
        const int data = FtpTestClient::acceptOne(listener);
        FtpTestClient::sendAll(data, kPhoto);
        ::close(data);
        out << c.reply();
        return out;
    });
    EXPECT_EQ(r, (QStringList{"200 PORT OK", "150 Ready to receive", "226 Transfer complete"}));
    EXPECT_EQ(readFile(rig.server->inboxDir() + "/active.jpg"), kPhoto);
}

TEST(FTPSession, ActiveModeOnlyToTheCameraItself)
{
    SessionRig rig;
    const QStringList r = talk(rig, {"PORT 192,168,1,20,19,136", "EPRT |1|10.0.0.9|5000|", "EPRT |2|::1|5000|",
                                     "PORT 127,0,0,1,0,0", "PORT 127,0,0,1,256,1", "PORT 127,0,0,1,19",
                                     "PORT 127,0,0,,19,136", "EPRT |1|::1|5000|", "EPRT |3|1.2.3.4|5000|",
                                     "EPRT |1|127.0.0.1|0|", "EPRT", "EPRT |1|127.0.0.1|5000|",
                                     "PORT 127,0,0,1,19,136"});
    // ::1 is this same machine, like the camera's 127.0.0.1.
    EXPECT_EQ(r, (QStringList{"500 Illegal PORT command", "500 Illegal EPRT command", "200 EPRT OK",
                              "501 Bad PORT", "501 Bad PORT", "501 Bad PORT", "501 Bad PORT", "501 Bad EPRT",
                              "501 Bad EPRT", "501 Bad EPRT", "501 Bad EPRT", "200 EPRT OK", "200 PORT OK"}));
    const QStringList refused = rig.logLines().filter("\trefused\t");
    EXPECT_EQ(refused.size(), 2); // logged even for this machine's own peer
}

TEST(FTPSession, ActiveConnectionThatFailsAsksForPassiveMode)
{
    SessionRig rig;
    const quint16 closedPort = freePort();
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        QStringList out{c.cmd("PORT 127,0,0,1," + QString::number(closedPort >> 8) + ","
                              + QString::number(closedPort & 0xff)),
                        c.cmd("STOR x.jpg")};
        out << c.reply();
        return out;
    });
    EXPECT_EQ(r, (QStringList{"200 PORT OK", "150 Ready to receive", "425 Cannot open data connection"}));
    EXPECT_EQ(rig.server->lastError(), FTPProblem::activeFailedText);
    EXPECT_TRUE(rig.inbox().isEmpty());
}

TEST(FTPSession, ListingIsAlwaysEmpty)
{
    SessionRig rig;
    const auto [prelim, data, final] = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        const QString p = c.cmd("LIST");
        char buf[16];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        ::close(fd);
        return std::make_tuple(p, n, c.reply());
    });
    EXPECT_EQ(prelim, "150 Here comes the listing");
    EXPECT_EQ(data, 0);
    EXPECT_EQ(final, "226 Done");
}

TEST(FTPSession, StoreWithoutDataConnection)
{
    SessionRig rig;
    rig.env.dataWaitMs = 200;
    rig.server.reset();
    rig.running();
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        QStringList out{c.cmd("STOR first.jpg")};
        c.cmd("EPSV");
        out << c.cmd("STOR second.jpg") << c.reply();
        return out;
    });
    EXPECT_EQ(r, (QStringList{"425 Use PASV or PORT first", "150 Ready to receive", "425 Data connection timed out"}));
    EXPECT_TRUE(rig.inbox().isEmpty()); // no temporary file left either
}

TEST(FTPSession, StalledUploadIsGivenUp)
{
    SessionRig rig;
    rig.env.watchMs = 100;
    rig.env.stallSeconds = 1;
    rig.server.reset();
    rig.running();
    const QString final = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        c.cmd("STOR slow.jpg");
        FtpTestClient::sendAll(fd, kPhoto.left(1000));
        const QString r = c.reply(); // then silence
        ::close(fd);
        return r;
    });
    EXPECT_EQ(final, "426 Transfer timed out");
    EXPECT_TRUE(rig.inbox().isEmpty());
    EXPECT_EQ(rig.server->lastError(),
              QStringLiteral("ไฟล์ slow.jpg มาไม่ครบ (Wi-Fi สะดุด?) — ถ้ากล้องไม่ส่งซ้ำใน 1 นาที ให้ปิด-เปิดกล้อง (หรือเปิด Keep connection)"));
}

TEST(FTPSession, DataConnectionResetMidFile)
{
    SessionRig rig;
    const QString final = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        c.cmd("STOR cut.jpg");
        FtpTestClient::sendAll(fd, QByteArray(300'000, 'x'));
        usleep(100'000);
        FtpTestClient::resetClose(fd);
        return c.reply();
    });
    EXPECT_EQ(final, "426 Connection closed; transfer aborted");
    EXPECT_TRUE(rig.inbox().isEmpty());
    EXPECT_TRUE(rig.server->lastError().contains("cut.jpg"));
}

TEST(FTPSession, EmptyUploadIsAnsweredAndSetAside)
{
    SessionRig rig;
    const QString final = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        return c.store("IMG_0001.JPG", {});
    });
    EXPECT_EQ(final, "226 Transfer complete");
    EXPECT_EQ(QDir(rig.server->inboxDir() + "/_suspect").entryList(QDir::Files), QStringList{"IMG_0001.JPG"});
}

TEST(FTPSession, NewStoreDropsTheRunningOne)
{
    SessionRig rig;
    const QString final = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        c.cmd("STOR first.jpg");
        FtpTestClient::sendAll(fd, kPhoto.left(2000));
        usleep(50'000);
        const QString second = c.store("second.jpg", kPhoto); // no reply for the first
        ::close(fd);
        return second;
    });
    EXPECT_EQ(final, "226 Transfer complete");
    EXPECT_EQ(rig.inbox(), QStringList{"second.jpg"});
}

TEST(FTPSession, LeavingOrSwitchingOffMidUploadDeletesThePartialFile)
{
    SessionRig rig;
    onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        c.cmd("STOR gone.jpg");
        FtpTestClient::sendAll(fd, kPhoto.left(2000));
        usleep(50'000);
        c.reset();
        ::close(fd);
        return 0;
    });
    testsupport::waitUntil([&] { return rig.inbox().isEmpty(); });
    EXPECT_TRUE(rig.inbox().isEmpty());

    auto pending = std::async(std::launch::async, [port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const int fd = c.openPassive();
        c.cmd("STOR stopped.jpg");
        FtpTestClient::sendAll(fd, kPhoto.left(2000));
        const bool closed = c.waitClosed();
        ::close(fd);
        return closed;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.inbox().size() == 1; }));
    rig.server->setEnabled(false);
    testsupport::waitUntil([&] { return pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(pending.get());
    EXPECT_TRUE(rig.inbox().isEmpty());
}
