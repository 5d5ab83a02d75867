// A real FTP client (curl) against the server on this machine.
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "ServerRig.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(FTPCurl, UploadsInPassiveAndActiveMode)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    ServerRig rig;
    rig.running();
    const QByteArray photo = fixtures::jpeg({1024, 768});
    const QString file = rig.home.write("camera/photo.jpg", photo);
    // Four ways to open the data connection: curl on its own tries EPSV, --disable-epsv leaves it
    // PASV, --ftp-port makes the server connect back after EPRT, and --disable-eprt on top of that
    // leaves PORT.
    const QList<QStringList> modes{{}, {"--disable-epsv"}, {"--ftp-port", "127.0.0.1"},
                                   {"--ftp-port", "127.0.0.1", "--disable-eprt"}};
    int n = 0;
    for (const QStringList& mode : modes) {
        // A name of its own for each mode, IMG_1.JPG to IMG_4.JPG, so the read-back below cannot
        // match a file an earlier mode left.
        const QString name = QStringLiteral("IMG_%1.JPG").arg(++n);
        QProcess curl;
        // curl writes its -v trace to stderr; merged, readAll() holds the "< " reply lines checked
        // below.
        curl.setProcessChannelMode(QProcess::MergedChannels);
        curl.start("curl", QStringList{"-sS", "-v", "--max-time", "20", "-T", file} + mode
                               + QStringList{QStringLiteral("ftp://vorbel:%1@127.0.0.1:%2/DCIM/%3")
                                                 .arg(rig.server->password())
                                                 .arg(rig.ftpPort())
                                                 .arg(name)});
        // Longer than curl's --max-time of 20 s, so a stuck transfer ends with curl's own exit
        // code and trace.
        testsupport::waitUntil([&] { return curl.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
        const QByteArray out = curl.readAll();
        EXPECT_EQ(curl.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("< 220 VORBEL VI VADI FTP ready"));
        EXPECT_TRUE(out.contains("< 230 Logged in"));
        EXPECT_TRUE(out.contains("< 226 Transfer complete")) << out.toStdString();
        EXPECT_EQ(readFile(rig.server->inboxDir() + "/" + name), photo);
    }
    EXPECT_EQ(rig.server->stats().receivedToday, 4);
}
