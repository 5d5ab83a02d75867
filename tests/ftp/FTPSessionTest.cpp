// The control and data connections, driven by a real client over loopback.
#include "FtpTestClient.h"
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "ServerRig.h"

#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPSession.h"
#include "ftp/FTPSessionBook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const QByteArray kPhoto = fixtures::jpeg({800, 600});

struct SessionRig : ServerRig {
    SessionRig() { running(); }
    // A new server with the changed `env`.
    void restart()
    {
        server.reset();
        running();
    }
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

quint16 portOf(const sockaddr_storage& a)
{
    return ntohs(a.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&a)->sin6_port
                                         : reinterpret_cast<const sockaddr_in*>(&a)->sin_port);
}

// The server's end, in this process, of the connection of the client
// socket `client`; -1 when there is none.
int serverEnd(int client)
{
    sockaddr_storage mine{}, theirs{};
    socklen_t len = sizeof mine;
    getsockname(client, reinterpret_cast<sockaddr*>(&mine), &len);
    len = sizeof theirs;
    getpeername(client, reinterpret_cast<sockaddr*>(&theirs), &len);
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int fd = name.toInt();
        sockaddr_storage local{}, peer{};
        socklen_t a = sizeof local, b = sizeof peer;
        if (fd != client && getsockname(fd, reinterpret_cast<sockaddr*>(&local), &a) == 0
            && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &b) == 0 && portOf(local) == portOf(theirs)
            && portOf(peer) == portOf(mine))
            return fd;
    }
    return -1;
}

// What a socket does about a peer that stops answering.
struct KeepAliveOptions {
    int on = 0;
    int idle = 0;
    int interval = 0;
    int probes = 0;
    unsigned int userTimeoutMs = 0;
    bool operator==(const KeepAliveOptions&) const = default;
};

KeepAliveOptions keepAliveOf(int fd)
{
    KeepAliveOptions o;
    socklen_t len = sizeof(int);
    getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &o.on, &len);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &o.idle, &len);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &o.interval, &len);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &o.probes, &len);
    getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &o.userTimeoutMs, &len);
    return o;
}

// A socket bound to the camera's address 127.0.0.2: its data connections
// come from its own address too.
int fromCamera(int family)
{
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7f000002);
    bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    return fd;
}

// The server of `rig` again with `places` for sessions that have not logged
// in, where a new connection keeps its place for good while it may still
// send its user name.
void withFewPlaces(SessionRig& rig, int places)
{
    rig.env.maxWaitingSessions = places;
    rig.env.userGraceMs = 600'000;
    rig.restart();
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

TEST(FTPSession, OverlongLineIsAnsweredBeforeTheClose)
{
    SessionRig rig;
    const QString fits = onWorker([&, port = rig.ftpPort()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.sendRaw("NOOP" + QByteArray(8187, ' ') + "\r\n"); // 8192 bytes with the CR: fine
        return c.reply();
    });
    EXPECT_EQ(fits, "200 OK");
    // The 8193rd byte is too many; a client that sends much more still reads
    // the reply and an orderly close, not a reset.
    for (const qsizetype size : {qsizetype(8193), qsizetype(1) << 20}) {
        const auto [reply, closed] = onWorker([&, port = rig.ftpPort()] {
            FtpTestClient c("127.0.0.1", port);
            c.connect();
            c.sendRaw(QByteArray(size, 'A'));
            const QString r = c.reply();
            return std::make_pair(r, c.waitClosed());
        });
        EXPECT_EQ(reply, "500 Line too long") << size;
        EXPECT_TRUE(closed) << size;
    }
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
    rig.restart();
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
    rig.restart();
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

TEST(FTPSession, RepliesComeInCommandOrder)
{
    // A command sent right after the data is answered after the upload's
    // reply, on both routes, however long storing takes.
    for (const FTPRoute route : {FTPRoute::lightroom, FTPRoute::direct}) {
        SessionRig rig;
        rig.server->setRoute(route);
        rig.server->setJob("Order");
        const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
            FtpTestClient c("127.0.0.1", port);
            c.connect();
            c.login("vorbel", pass);
            QStringList out;
            for (const char* name : {"a.jpg", "b.jpg"}) {
                const int fd = c.openPassive();
                out << c.cmd(QStringLiteral("STOR ") + name);
                FtpTestClient::sendAll(fd, kPhoto);
                ::close(fd);
                c.sendRaw("NOOP\r\nSYST\r\n");
                out << c.reply() << c.reply() << c.reply();
            }
            return out;
        });
        const QStringList once{"150 Ready to receive", "226 Transfer complete", "200 OK", "215 UNIX Type: L8"};
        EXPECT_EQ(r, once + once) << rawValue(route).toStdString();
    }
}

// A command that comes while a transfer runs is answered after the
// transfer's reply: sent with the data, or before the data connection was
// even made, and read by the server before the data's end. Only ABOR ends
// the transfer at once.
TEST(FTPSession, CommandsDuringATransferAreAnsweredAfterIt)
{
    struct Case {
        const char* line;
        bool beforeData; // sent before the data connection is made
        QStringList replies;
        bool stored;
    };
    const QList<Case> cases{
        {"NOOP", false, {"226 Transfer complete", "200 OK"}, true},
        {"STAT", false, {"226 Transfer complete", "502 Not implemented"}, true},
        {"QUIT", false, {"226 Transfer complete", "221 Bye"}, true},
        {"SYST", true, {"226 Transfer complete", "215 UNIX Type: L8"}, true},
        {"NOOP", true, {"226 Transfer complete", "200 OK"}, true},
        {"ABOR", false, {"426 Transfer aborted", "226 Abort successful"}, false},
    };
    for (const Case& k : cases) {
        SessionRig rig;
        FtpTestClient c("127.0.0.1", rig.ftpPort());
        const int dataFd = onWorker([&c, &k, pass = rig.server->password()] {
            c.connect();
            c.login("vorbel", pass);
            const QString passive = c.cmd("EPSV");
            int fd = -1;
            if (!k.beforeData)
                fd = c.connectPassive(passive);
            c.cmd("STOR DSC_0001.JPG");
            FtpTestClient::sendAll(fd, kPhoto.left(1000));
            c.sendRaw(QByteArray(k.line) + "\r\n");
            return k.beforeData ? c.connectPassive(passive) : fd;
        });
        // The server has read the command before the data's end.
        const int controlEnd = serverEnd(c.fd());
        ASSERT_GE(controlEnd, 0) << k.line;
        ASSERT_TRUE(testsupport::waitUntil([controlEnd] {
            int unread = -1;
            return ioctl(controlEnd, FIONREAD, &unread) == 0 && unread == 0;
        })) << k.line;
        const QStringList replies = onWorker([&c, &k, dataFd] {
            FtpTestClient::sendAll(dataFd, k.beforeData ? kPhoto : kPhoto.mid(1000));
            ::close(dataFd);
            return QStringList{c.reply(), c.reply()};
        });
        EXPECT_EQ(replies, k.replies) << k.line << (k.beforeData ? " before the data connection" : "");
        EXPECT_EQ(rig.inbox().contains("DSC_0001.JPG"), k.stored) << k.line;
    }
}

// A camera that keeps its control connection alive sends NOOP right after
// each photo's data, without waiting for the photo's reply: every photo's
// 226 comes before its NOOP's 200, however the two race, whether the camera
// makes the data connection before STOR or after its 150.
TEST(FTPSession, NoopRightAfterEachPhotoIsAnsweredAfterThePhoto)
{
    SessionRig rig;
    constexpr int kRounds = 100;
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        QStringList out;
        for (int i = 0; i < kRounds; ++i) {
            const bool connectFirst = i % 2 == 0;
            const QString passive = c.cmd("EPSV");
            int fd = connectFirst ? c.connectPassive(passive) : -1;
            c.cmd(QStringLiteral("STOR DSC_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            if (!connectFirst)
                fd = c.connectPassive(passive);
            FtpTestClient::sendAll(fd, kPhoto);
            ::close(fd);
            c.sendRaw("NOOP\r\n");
            const QString photoReply = c.reply();
            out << photoReply + " / " + c.reply();
        }
        return out;
    });
    EXPECT_EQ(r, QStringList(kRounds, "226 Transfer complete / 200 OK"));
    EXPECT_EQ(rig.inbox().size(), kRounds);
}

// A file the camera gives no name of its own (none, or a hidden file's name)
// is named after its content, so that the same file sent again is known as
// a resend and stays one photo, on both routes.
TEST(FTPSession, FileWithoutANameOfItsOwnIsNamedAfterItsContent)
{
    const QString named = FTPInboxPlan::contentName(QCryptographicHash::hash(kPhoto, QCryptographicHash::Sha256));
    for (const FTPRoute route : {FTPRoute::lightroom, FTPRoute::direct}) {
        for (const QString& name : {QString(), QStringLiteral(".hidden.jpg"), QStringLiteral("DCIM/.hidden.jpg"),
                                    QStringLiteral("\\.IMG_0001.JPG")}) {
            SCOPED_TRACE((rawValue(route) + " [" + name + "]").toStdString());
            SessionRig rig;
            rig.server->setRoute(route);
            rig.server->setJob("Shoot");
            const QString folder =
                route == FTPRoute::direct ? rig.server->outDir() + "/Shoot" : rig.server->inboxDir();
            const QStringList replies = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
                FtpTestClient c("127.0.0.1", port);
                c.connect();
                c.login("vorbel", pass);
                const QString first = c.store(name, kPhoto);
                return QStringList{first, c.store(name, kPhoto)};
            });
            EXPECT_EQ(replies, QStringList(2, "226 Transfer complete"));
            // On the direct route the reply comes before the resize.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return rig.server->stats().receivedToday > 0
                    && (route == FTPRoute::lightroom || rig.server->stats().pending == 0);
            }));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{named});
            EXPECT_EQ(rig.server->stats().receivedToday, 1);
        }
    }
}

TEST(FTPSession, ClientThatNeverReadsItsRepliesIsClosed)
{
    SessionRig rig;
    rig.env.backlogMs = 300;
    rig.restart();
    const int error = onWorker([port = rig.ftpPort()] {
        // A small receive window: the replies pile up at the server at once.
        FtpTestClient c("127.0.0.1", port, [](int family) {
            const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int size = 4096;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
            // Only a guard against hanging: the close comes well before.
            const timeval guard{60, 0};
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
            return fd;
        });
        c.open();
        QByteArray feats;
        for (int i = 0; i < 4096; ++i)
            feats += "FEAT\r\n";
        // Sends until the server closes the connection under the commands.
        while (::send(c.fd(), feats.constData(), feats.size(), MSG_NOSIGNAL) >= 0) {
        }
        return errno;
    });
    EXPECT_TRUE(error == ECONNRESET || error == EPIPE) << error;
}

TEST(FTPSession, WrongPasswordIsAnsweredLateAndThreeCloseTheConnection)
{
    SessionRig rig;
    rig.env.refusedLoginMs = 300;
    rig.restart();
    const auto [replies, slowest, closed] = onWorker([port = rig.ftpPort()] {
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        QStringList out;
        double fastest = 1e9;
        for (int i = 0; i < 3; ++i) {
            c.cmd("USER vorbel");
            const auto at = std::chrono::steady_clock::now();
            c.sendRaw("PASS guess\r\nNOOP\r\n"); // the NOOP waits for the refusal
            out << c.reply() << c.reply();
            fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count());
        }
        return std::make_tuple(out, fastest, c.waitClosed());
    });
    EXPECT_EQ(replies, (QStringList{"530 Login incorrect", "200 OK", "530 Login incorrect", "200 OK",
                                    "530 Login incorrect", ""}));
    EXPECT_GE(slowest, 0.29);
    EXPECT_TRUE(closed);
}

TEST(FTPSession, SessionLimits)
{
    SessionRig rig;
    rig.env.maxSessionsPerAddress = 2;
    rig.env.loginMs = 400;
    rig.restart();
    const QStringList r = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient a("127.0.0.1", port), b("127.0.0.1", port), third("127.0.0.1", port),
            late("127.0.0.1", port);
        QStringList out{a.connect(), b.connect(), third.connect()};
        a.login("vorbel", pass);
        out << third.reply() // closed after the refusal
            << b.reply() << QString::number(b.waitClosed()); // never logged in
        b.reset();
        usleep(200'000);
        out << late.connect() << a.cmd("NOOP"); // the logged-in session stays
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready",
                              "421 Too many connections", "", "421 Login timed out", "1",
                              "220 VORBEL VI VADI FTP ready", "200 OK"}));
    const QList<std::tuple<int, long, int>> caps{{128, 20'000, 128}, {128, 1024, 128}, {128, 512, 51}, {128, 100, 0}};
    for (const auto& [limit, files, cap] : caps)
        EXPECT_EQ(FTPSessionBook::sessionCap(limit, files), cap) << files;
}

// Guests on the event network that hold connections without logging in
// never keep a camera out: the waiting ones make way, the newest of the
// address holding most first, and a logged-in camera is never touched.
TEST(FTPSession, IdleGuestsNeverKeepACameraOut)
{
    SessionRig rig;
    rig.env.maxSessions = 12;
    rig.env.maxWaitingSessions = 6;
    rig.restart();
    const QStringList r = onWorker([port = rig.ftpPort(), pass = rig.server->password()] {
        std::vector<std::unique_ptr<FtpTestClient>> guests;
        const auto guest = [&](const QString& from) {
            guests.push_back(std::make_unique<FtpTestClient>("127.0.0.1", port));
            return guests.back()->connect(from);
        };
        FtpTestClient first("127.0.0.1", port), second("127.0.0.1", port);
        QStringList out{first.connect("127.0.0.2"), first.login("vorbel", pass)};
        for (int g = 0; g < 8; ++g) // eight guests, two idle connections each
            for (int i = 0; i < 2; ++i)
                guest(QStringLiteral("127.0.0.%1").arg(10 + g));
        for (int i = 0; i < 20; ++i) // and one that keeps connecting
            guest(QStringLiteral("127.0.0.30"));
        out << second.connect("127.0.0.3") << second.login("vorbel", pass) << first.cmd("NOOP");
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "230 Logged in", "220 VORBEL VI VADI FTP ready",
                              "230 Logged in", "200 OK"}));
}

// Guests that hold one place each and connect again as soon as it is taken
// from them: a camera that has just connected keeps its place while they
// come back, before and after it sent its user name, and logs in and
// stores its photo.
TEST(FTPSession, GuestsComingStraightBackNeverTurnACameraAway)
{
    struct Case {
        const char* name;
        int addresses;
        int perAddress;
        bool userFirst; // the camera sends USER before the guests come back
    };
    const QList<Case> cases{
        {"16 guests, the camera named", 16, 1, true},
        {"16 guests, the camera silent", 16, 1, false},
        {"24 guests for 16 places", 24, 1, false},
        {"4 addresses of 4 guests", 4, 4, false},
    };
    for (const Case& c : cases) {
        SessionRig rig;
        const QStringList r = onWorker([&c, port = rig.ftpPort(), pass = rig.server->password()] {
            std::vector<std::pair<QString, std::unique_ptr<FtpTestClient>>> guests;
            const auto connectGuest = [&](std::size_t g) {
                guests[g].second = std::make_unique<FtpTestClient>("127.0.0.1", port);
                guests[g].second->connect(guests[g].first);
            };
            for (int a = 0; a < c.addresses; ++a)
                for (int i = 0; i < c.perAddress; ++i) {
                    guests.emplace_back(QStringLiteral("127.0.0.%1").arg(10 + a), nullptr);
                    connectGuest(guests.size() - 1);
                }
            FtpTestClient camera("127.0.0.1", port, fromCamera);
            QStringList out{camera.connect()};
            if (c.userFirst)
                out << camera.cmd("USER vorbel");
            // Each guest whose connection was closed connects again at once.
            for (int arrivals = 0; arrivals < 48;) {
                std::vector<pollfd> fds;
                for (const auto& [address, guest] : guests)
                    fds.push_back({guest->fd(), POLLIN, 0});
                if (poll(fds.data(), fds.size(), 10'000) <= 0)
                    break;
                for (std::size_t g = 0; g < fds.size(); ++g)
                    if (fds[g].revents != 0) {
                        connectGuest(g);
                        ++arrivals;
                    }
            }
            if (!c.userFirst)
                out << camera.cmd("USER vorbel");
            out << camera.cmd("PASS " + pass) << camera.store("DSC_0001.JPG", kPhoto);
            return out;
        });
        EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "331 Password required", "230 Logged in",
                                  "226 Transfer complete"}))
            << c.name;
    }
}

// A camera whose address had a connection turned away before it ever sent
// its user name (the places were full and the address held one more) is
// not taken for a guest coming straight back: it gets in at its next try,
// while the guest that was dismissed comes back to a free place.
TEST(FTPSession, CameraTurnedAwayBeforeItsUserNameGetsInNextTime)
{
    SessionRig rig;
    const QStringList r = onWorker([port = rig.ftpPort(), pass = rig.server->password()] {
        std::vector<std::unique_ptr<FtpTestClient>> guests;
        const auto guest = [&](std::size_t g) {
            guests[g] = std::make_unique<FtpTestClient>("127.0.0.1", port);
            return guests[g]->connect(QStringLiteral("127.0.0.%1").arg(10 + g));
        };
        guests.resize(16);
        for (std::size_t g = 0; g < guests.size(); ++g)
            guest(g);
        FtpTestClient first("127.0.0.1", port), second("127.0.0.1", port);
        QStringList out{first.connect("127.0.0.2"), second.connect("127.0.0.2")};
        // The server has let the first connection go once it closes its end.
        ::shutdown(first.fd(), SHUT_WR);
        first.waitClosed();
        std::vector<pollfd> fds;
        for (const auto& g : guests)
            fds.push_back({g->fd(), POLLIN, 0});
        if (poll(fds.data(), fds.size(), 10'000) <= 0)
            return out;
        for (std::size_t g = 0; g < fds.size(); ++g)
            if (fds[g].revents != 0)
                out << guest(g); // the guest that made way comes back
        FtpTestClient camera("127.0.0.1", port, fromCamera);
        out << camera.connect() << camera.login("vorbel", pass) << camera.store("DSC_0001.JPG", kPhoto);
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "421 Too many connections",
                              "220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready", "230 Logged in",
                              "226 Transfer complete"}));
}

// The connection that came last keeps its place while it may still send its
// user name, even from an address that had a connection dismissed before
// (a camera whose first connection hung): a new guest makes another one go.
TEST(FTPSession, NewestConnectionKeepsItsPlaceWhileItMaySendItsUserName)
{
    SessionRig rig;
    withFewPlaces(rig, 2);
    const QStringList r = onWorker([port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient hung("127.0.0.1", port), guest("127.0.0.1", port), other("127.0.0.1", port),
            camera("127.0.0.1", port), late("127.0.0.1", port);
        QStringList out{hung.connect("127.0.0.2"), guest.connect("127.0.0.10"), other.connect("127.0.0.11"),
                        hung.reply()};
        // A place comes free once the server has closed its end.
        ::shutdown(other.fd(), SHUT_WR);
        other.waitClosed();
        out << camera.connect("127.0.0.2") << late.connect("127.0.0.12") << camera.login("vorbel", pass)
            << guest.reply();
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready",
                              "220 VORBEL VI VADI FTP ready", "421 Too many connections",
                              "220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready", "230 Logged in",
                              "421 Too many connections"}));

    // So it does when its address holds more guests than any other: its
    // older one goes.
    SessionRig crowded;
    withFewPlaces(crowded, 3);
    const QStringList c = onWorker([port = crowded.ftpPort(), pass = crowded.server->password()] {
        FtpTestClient first("127.0.0.1", port), guest("127.0.0.1", port), camera("127.0.0.1", port),
            late("127.0.0.1", port);
        return QStringList{first.connect("127.0.0.2"), guest.connect("127.0.0.10"), camera.connect("127.0.0.2"),
                           late.connect("127.0.0.11"),   camera.login("vorbel", pass), first.reply()};
    });
    EXPECT_EQ(c, (QStringList{"220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready",
                              "220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready", "230 Logged in",
                              "421 Too many connections"}));
}

// A guest let in once more after its connection was closed takes the place
// only of a guest that had its time to send a user name: a camera that has
// just connected keeps its place, newest or not.
TEST(FTPSession, GuestComingBackNeverTakesThePlaceOfAConnectionInItsGrace)
{
    SessionRig rig;
    withFewPlaces(rig, 2);
    const QStringList r = onWorker([port = rig.ftpPort(), pass = rig.server->password()] {
        FtpTestClient a("127.0.0.1", port), b("127.0.0.1", port), c("127.0.0.1", port), camera("127.0.0.1", port),
            e("127.0.0.1", port), back("127.0.0.1", port);
        QStringList out{a.connect("127.0.0.10"), b.connect("127.0.0.11"), c.connect("127.0.0.12"), a.reply()};
        out << camera.connect("127.0.0.2") << b.reply() << e.connect("127.0.0.13") << c.reply();
        out << back.connect("127.0.0.10") << camera.login("vorbel", pass);
        return out;
    });
    EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "220 VORBEL VI VADI FTP ready",
                              "220 VORBEL VI VADI FTP ready", "421 Too many connections",
                              "220 VORBEL VI VADI FTP ready", "421 Too many connections",
                              "220 VORBEL VI VADI FTP ready", "421 Too many connections",
                              "421 Too many connections", "230 Logged in"}));
}

// A camera new to the server whose one silent connection (a connection
// check) was closed to make room for a crowd: guests from 16, 32 or 64
// addresses, one connection each, each connecting again a moment after its
// connection was closed. The camera is not taken for a guest coming back:
// it gets in ahead of the guests closed after it, as soon as one of the
// crowd has had its time to send a user name, and stores its photo.
TEST(FTPSession, CameraPushedOutByACrowdGetsInAheadOfIt)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    for (const int addresses : {16, 32, 64}) {
        SessionRig rig;
        rig.env.loginMs = 600'000; // the crowd never runs out of time to log in
        rig.restart();
        const QStringList r = onWorker([addresses, port = rig.ftpPort(), pass = rig.server->password()] {
            struct Guest {
                QString address;
                std::unique_ptr<FtpTestClient> client;
                Clock::time_point back; // when it connects again, once closed
            };
            std::vector<Guest> guests;
            int greetedFirst = 0; // guests let in again before the camera
            // A guest turned away, at the door or later, connects again 50 ms on.
            const auto turnedAway = [](Guest& g) {
                g.client.reset();
                g.back = Clock::now() + 50ms;
            };
            const auto connectGuest = [&](Guest& g) {
                g.client = std::make_unique<FtpTestClient>("127.0.0.1", port);
                if (g.client->connect(g.address).startsWith("220"))
                    return true;
                turnedAway(g);
                return false;
            };
            // Serves the guests until `until`.
            const auto serve = [&](Clock::time_point until) {
                for (;;) {
                    std::vector<pollfd> fds;
                    auto next = until;
                    for (const Guest& g : guests) {
                        fds.push_back({g.client ? g.client->fd() : -1, POLLIN, 0});
                        if (!g.client)
                            next = std::min(next, g.back);
                    }
                    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
                    poll(fds.data(), fds.size(), int(std::max<qint64>(wait.count(), 0)));
                    for (std::size_t i = 0; i < guests.size(); ++i) {
                        Guest& g = guests[i];
                        if (g.client && fds[i].revents != 0) {
                            turnedAway(g);
                        } else if (!g.client && g.back <= Clock::now() && connectGuest(g)) {
                            ++greetedFirst;
                        }
                    }
                    if (Clock::now() >= until)
                        return;
                }
            };

            FtpTestClient silent("127.0.0.1", port);
            QStringList out{silent.connect("127.0.0.2")};
            for (int g = 0; g < addresses; ++g) {
                guests.push_back({QStringLiteral("127.0.0.%1").arg(10 + g), nullptr, {}});
                connectGuest(guests.back());
            }
            out << silent.reply();
            for (const auto giveUp = Clock::now() + 30s; Clock::now() < giveUp;) {
                FtpTestClient camera("127.0.0.1", port, fromCamera);
                if (camera.connect().startsWith("220")) {
                    out << camera.login("vorbel", pass) << camera.store("DSC_0001.JPG", kPhoto);
                    break;
                }
                serve(Clock::now() + 100ms); // the camera tries again
            }
            return out << QString::number(greetedFirst);
        });
        EXPECT_EQ(r, (QStringList{"220 VORBEL VI VADI FTP ready", "421 Too many connections", "230 Logged in",
                                  "226 Transfer complete", "0"}))
            << addresses << " addresses";
    }
}

TEST(FTPSession, StalledUploadsNeverKeepANewCameraWaiting)
{
    SessionRig rig;
    rig.env.maxSessionsPerAddress = 100;
    rig.restart();
    const QString final = onWorker([&, port = rig.ftpPort(), pass = rig.server->password()] {
        std::vector<std::unique_ptr<FtpTestClient>> stalled;
        std::vector<int> data;
        for (int i = 0; i < 64; ++i) {
            auto c = std::make_unique<FtpTestClient>("127.0.0.1", port);
            c->connect();
            c->login("vorbel", pass);
            data.push_back(c->openPassive());
            c->cmd(QStringLiteral("STOR stalled-%1.jpg").arg(i));
            FtpTestClient::sendAll(data.back(), kPhoto.left(1000));
            stalled.push_back(std::move(c));
        }
        FtpTestClient c("127.0.0.1", port);
        c.connect();
        c.login("vorbel", pass);
        const QString r = c.store("new.jpg", kPhoto);
        for (const int fd : data)
            ::close(fd);
        return r;
    });
    EXPECT_EQ(final, "226 Transfer complete");
    EXPECT_TRUE(rig.inbox().contains("new.jpg"));
}

// A camera gone from the network (no reset, no close) is given up within
// 30 s: its control connection after 20 s of silence, its data connection
// after 25 s, whichever way the data connection was made.
TEST(FTPSession, CameraConnectionsGiveUpOnASilentCamera)
{
    SessionRig rig;
    const KeepAliveOptions control{1, 10, 5, 2, 20'000}, data{1, 10, 5, 3, 25'000};
    for (const QString& mode : {"EPSV", "PASV", "PORT"}) {
        FtpTestClient c("127.0.0.1", rig.ftpPort());
        // Each step with the reply it got and when, for a failure to name the step that waited.
        QStringList steps;
        const auto start = std::chrono::steady_clock::now();
        const auto step = [&steps, start](const QString& what, const QString& reply) {
            steps.append(QStringLiteral("%1 ms %2 -> \"%3\"")
                             .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count())
                             .arg(what, reply));
        };
        const int dataFd = onWorker([&c, &mode, &step, pass = rig.server->password()] {
            step("connect", c.connect());
            step("USER", c.cmd("USER vorbel"));
            step("PASS", c.cmd("PASS " + pass));
            int fd = -1;
            if (mode == "PORT") {
                QString arg;
                const int listener = c.listenActive(&arg);
                step("PORT", c.cmd("PORT " + arg));
                step("STOR", c.cmd("STOR DSC_0001.JPG"));
                fd = FtpTestClient::acceptOne(listener);
            } else {
                const QString reply = c.cmd(mode);
                step(mode, reply);
                fd = c.connectPassive(reply);
                step("STOR", c.cmd("STOR DSC_0001.JPG"));
            }
            step("data connection", QString::number(fd));
            FtpTestClient::sendAll(fd, kPhoto.left(1000));
            return fd;
        });
        const int controlEnd = serverEnd(c.fd()), dataEnd = serverEnd(dataFd);
        const std::string said = (mode + QLatin1Char('\n') + steps.join(QLatin1Char('\n'))).toStdString();
        ASSERT_GE(controlEnd, 0) << said;
        ASSERT_GE(dataEnd, 0) << said;
        EXPECT_TRUE(testsupport::waitUntil([&] { return keepAliveOf(controlEnd) == control; })) << said;
        EXPECT_TRUE(testsupport::waitUntil([&] { return keepAliveOf(dataEnd) == data; })) << said;
        const QString final = onWorker([&c, dataFd] {
            FtpTestClient::sendAll(dataFd, kPhoto.mid(1000));
            ::close(dataFd);
            return c.reply();
        });
        EXPECT_EQ(final, "226 Transfer complete") << said;
    }
}

TEST(FTPSession, LoggedCommandHidesThePassword)
{
    const QString pw = "k7mq2xpa";
    const QList<std::pair<QString, QString>> cases{
        {"PASS k7mq2xpa", "PASS ****"},
        {"pass anything", "PASS ****"},
        {"PASS\tk7mq2xpa", "PASS ****"},
        {"USER k7mq2xpa ", "USER ****"},
        {"USER K7MQ2XPA", "USER ****"},
        {"user vorbel\rPASS k7mq2xpa\rNOOP", "USER ****"},
        {"k7mq2xpa", "****"},
        {"XK7MQ2XPA\t1", "****"},
        {"USER vorbel", "USER vorbel"},
        {"STOR DCIM/a.jpg", "STOR DCIM/a.jpg"},
    };
    for (const auto& [line, logged] : cases)
        EXPECT_EQ(FTPSession::loggedCommand(line, pw), logged) << line.toStdString();
}
