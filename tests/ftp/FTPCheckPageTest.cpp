// The phone-check page on its own port.
#include "FtpTestClient.h"
#include "QtPrinters.h"
#include "ServerRig.h"

#include "ftp/FTPPhoneCheck.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Sends the request in pieces and reads the whole answer.
QByteArray httpGet(quint16 port, const QList<QByteArray>& pieces)
{
    return onWorker([=] {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Limits each recv() to 10 seconds, so a server that never closes cannot hang the test.
        // The loop below ends on a close as well as on this time-out, and returns what has arrived
        // until then.
        timeval tv{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return QByteArray();
        for (const QByteArray& p : pieces) {
            FtpTestClient::sendAll(fd, p);
            // The pause makes it likely that the pieces arrive as separate reads, so the server
            // has to put the request together itself.
            usleep(30'000);
        }
        QByteArray out;
        char buf[4096];
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0)
            out.append(buf, n);
        ::close(fd);
        return out;
    });
}

// The check page alone, over the parts it reports to.
struct CheckRig : PartsRig {
    // The check page calls its two lambdas when it needs these lists, so a test can change them
    // after the rig is built. They are declared before check, which captures this rig.
    QStringList lanIPs{QStringLiteral("192.168.1.20")};
    QList<quint16> listening{21, 2121};
    FTPPhoneCheck check{{now, [this] { return lanIPs; }, [this] { return listening; }, QStringLiteral("vorbel")},
                        events};
};

} // namespace

TEST(FTPCheckPage, AnswersEveryRequestOnceWithTheLengthInBytes)
{
    ServerRig rig;
    rig.running();
    // Split in the middle of "HTTP" and again before the blank line that ends the request. Neither
    // piece alone may bring an answer.
    const QByteArray answer = httpGet(rig.env.checkPort, {"GET / HT", "TP/1.1\r\nHost: x\r\n", "\r\n"});
    const qsizetype split = answer.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    const QByteArray head = answer.left(split);
    const QByteArray body = answer.mid(split + 4);
    EXPECT_TRUE(head.startsWith("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "));
    EXPECT_TRUE(head.endsWith("\r\nCache-Control: no-store\r\nConnection: close"));
    // The length has to be in bytes. Thai letters take three bytes each in UTF-8, so a count of
    // characters would be too small and the browser would cut the page short.
    EXPECT_TRUE(head.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
    // From this machine itself: the page that says nothing about the network.
    EXPECT_TRUE(body.contains(QStringLiteral("หน้านี้เปิดจากคอมพิวเตอร์เอง").toUtf8()));
    EXPECT_FALSE(rig.server->lastCheckAt());
    EXPECT_TRUE(rig.server->events().isEmpty());
}

TEST(FTPCheckPage, SilentOrEmptyConnectionsAreClosedWithoutAnswer)
{
    ServerRig rig;
    rig.env.checkCloseMs = 300;
    rig.running();
    EXPECT_EQ(httpGet(rig.env.checkPort, {}), QByteArray()); // closed after the deadline
    // This request has no line end and never completes, so it meets the same deadline as the
    // silent connection.
    EXPECT_EQ(httpGet(rig.env.checkPort, {"GET /"}), QByteArray());
}

TEST(FTPCheckPage, PageForEachSituation)
{
    CheckRig rig;
    const QString head = rig.check.page(std::nullopt, true).section("</head><body>", 0, 0) + "</head><body>";
    // Pins the size of the fixed part before the body. Changing its text or style changes this
    // number too.
    EXPECT_EQ(head.toUtf8().size(), 899);

    const QString phone = rig.check.page(QStringLiteral("192.168.1.20"), false);
    EXPECT_TRUE(phone.contains(QStringLiteral("<h1>มือถือเครื่องนี้ต่อถึงคอมพิวเตอร์ได้</h1>")));
    EXPECT_TRUE(phone.contains(QStringLiteral("<td class=v>192.168.1.20</td>")));
    // Ports are padded to five digits, so 21 becomes 00021 and 2121 becomes 02121, with the Thai
    // word for "or" between them.
    EXPECT_TRUE(phone.contains(QStringLiteral("<td class=v>00021 หรือ 02121</td>")));
    EXPECT_TRUE(phone.contains(QStringLiteral("<tr><td class=k>User ID</td><td class=v>vorbel</td></tr>")));
    EXPECT_TRUE(phone.endsWith("</p></body></html>"));

    rig.lanIPs.clear();
    rig.listening.clear();
    // With no port listening the page turns into a warning: a dash stands in for the missing value
    // and the login row is left out.
    const QString warn = rig.check.page(std::nullopt, false);
    EXPECT_TRUE(warn.contains(QStringLiteral("<div class=ok>⚠️</div>")));
    EXPECT_TRUE(warn.contains(QStringLiteral("<td class=v>—</td>")));
    EXPECT_FALSE(warn.contains("User ID"));
}

TEST(FTPCheckPage, OnlyOtherDevicesAreRecorded)
{
    CheckRig rig;
    QSignalSpy changed(&rig.check, &FTPPhoneCheck::lastCheckChanged);
    rig.check.checked("127.0.0.1", "/");
    rig.check.checked("192.168.1.20", "/"); // the machine's own LAN address
    // Another device, but asking for the icon rather than the page, so it does not count as a
    // check either.
    rig.check.checked("192.168.1.50", "/favicon.ico");
    EXPECT_FALSE(rig.check.lastCheckAt());
    EXPECT_TRUE(rig.events.events().isEmpty());

    rig.check.checked("192.168.1.50", "/");
    EXPECT_EQ(rig.check.lastCheckAt(), rig.clock);
    EXPECT_EQ(rig.check.lastCheckFrom(), "192.168.1.50");
    // The spy has been watching since before the three ignored calls, so a count of 1 also shows
    // that they sent no signal.
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(rig.events.events().size(), 1);
    EXPECT_EQ(rig.events.events().first().kind, FTPEventKind::phoneCheck);
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("มือถือเปิดหน้าเช็คได้ = ต่อถึงคอมพิวเตอร์"));
}
