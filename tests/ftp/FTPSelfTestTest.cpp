/*
 * Runs the server's self-test against a real server, and the FTP client probe beneath it against
 * canned replies. Both report through a callback with one line of text, which the helpers wait for
 * and hand back as a plain string. The scripted server makes the refusals and broken replies that
 * a working one would not give.
 */
#include "ftp/FTPClientProbe.h"
#include "ftp/FTPSelfTest.h"
#include "ftp/TcpConnection.h"
#include "ftp/TcpListener.h"

#include "QtPrinters.h"
#include "ServerRig.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QString selfTest(FTPServer& s)
{
    // Stays empty until the callback runs, so no answer in time comes back as an empty string and
    // fails the comparison.
    std::optional<QString> result;
    s.selfTest([&](const QString& r) { result = r; });
    testsupport::waitUntil([&] { return result.has_value(); }, std::chrono::seconds(20));
    return result.value_or(QString());
}

// A scripted server: answers each line with the next canned reply.
struct FakeServer {
    TcpListener listener;
    QStringList replies;
    QList<TcpConnection*> conns;
    FakeServer(QStringList r)
        : replies(std::move(r))
    {
        // Port 0 lets the system choose; the tests ask the listener for the number afterwards.
        listener.listen(0);
        QObject::connect(&listener, &TcpListener::accepted, [this](int fd) {
            auto* c = new TcpConnection(fd, &listener);
            conns.append(c);
            // The first reply is the greeting, sent before the client says a word. Once the list
            // is used up the server stays connected but silent.
            if (!replies.isEmpty())
                c->send((replies.takeFirst() + "\r\n").toUtf8());
            c->setReading(true);
            QObject::connect(c, &TcpConnection::received, [this, c](const QByteArray&) {
                if (!replies.isEmpty())
                    c->send((replies.takeFirst() + "\r\n").toUtf8());
            });
        });
    }
};

QString probe(quint16 port, int limitMs = 5000)
{
    std::optional<QString> result;
    FTPClientProbe::store("127.0.0.1", port, "vorbel", "x", "t.jpg", "data", limitMs,
                          [&](const QString& r) { result = r; });
    testsupport::waitUntil([&] { return result.has_value(); });
    return result.value_or(QString());
}

} // namespace

TEST(FTPSelfTest, UploadsThroughTheServerAndLeavesNothing)
{
    ServerRig rig;
    FTPServer& s = rig.make();
    EXPECT_EQ(selfTest(s), QStringLiteral("ตู้รับไฟล์ยังไม่เปิด"));

    // Without this wait the first inbox count could arrive during the self-test and change the
    // statistics compared below.
    rig.running();
    // The inbox's first count, asked at the start, is in.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.stats().inInbox(s.route()).has_value(); }));
    const FTPStats before = s.stats();
    const int lines = rig.logLines().size();
    EXPECT_EQ(selfTest(s),
              QStringLiteral("สำเร็จ · เครื่องนี้รับไฟล์และเขียนลงโฟลเดอร์ปลายทางได้ (ไฟล์ทดสอบถูกลบแล้ว ไม่ปนกับรูปงาน) · ต่อไปลองยิงจากกล้องจริง"));
    EXPECT_TRUE(QDir(s.inboxDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(s.stats(), before);
    EXPECT_TRUE(s.events().isEmpty());
    EXPECT_EQ(rig.logLines().size(), lines);
}

TEST(FTPSelfTest, UsesTheSecondPortWhenTheFirstIsTaken)
{
    ServerRig rig;
    TcpListener other;
    ASSERT_EQ(other.listen(rig.env.ports[0]), 0);
    FTPServer& s = rig.make();
    s.setEnabled(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.listening(); }));
    EXPECT_TRUE(selfTest(s).startsWith(QStringLiteral("สำเร็จ")));
}

TEST(FTPSelfTest, ProbeResults)
{
    FakeServer refused({"220 hi", "331 ok", "530 Login incorrect"});
    EXPECT_EQ(probe(refused.listener.port()), QStringLiteral("ตอบ: 530 Login incorrect"));

    // The 229 reply lacks its "(|||port|)" part, so there is no data port to connect to.
    FakeServer noPort({"220 hi", "331 ok", "230 ok", "200 ok", "229 Entering Extended Passive Mode"});
    EXPECT_EQ(probe(noPort.listener.port()), QStringLiteral("อ่านพอร์ตไม่ได้"));

    // A dash after the code means more lines follow; the reply ends at the line with a space
    // there, and that is the one reported.
    FakeServer multiLine({"220-welcome\r\n220 hi", "331 ok", "530-no\r\n530 Login incorrect"});
    EXPECT_EQ(probe(multiLine.listener.port()), QStringLiteral("ตอบ: 530 Login incorrect"));

    FakeServer silent({});
    // The limit here is 300 ms, yet the text names 15 s: it is fixed and does not follow limitMs.
    EXPECT_EQ(probe(silent.listener.port(), 300), QStringLiteral("หมดเวลา (15 วิ)"));

    EXPECT_EQ(probe(freePort()), QStringLiteral("ต่อไม่ได้"));
}

TEST(FTPSelfTest, TestImageIsAJpeg)
{
    // Naming the format makes other image data fail to load, which would give an empty size.
    const QImage image = QImage::fromData(FTPSelfTest::jpeg(), "JPEG");
    EXPECT_EQ(image.size(), QSize(640, 427));
}
