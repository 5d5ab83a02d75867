/*
 * Sends a 700,000-byte photo through a socket pair into a pump that writes it to a file, once with
 * hashing asked for and once without. The test plays the sender: it writes the parts, closes its
 * end to finish the upload, then waits for the outcome and compares byte count, file content and
 * digest.
 */
#include "ftp/FTPUploadPump.h"

#include "ServerRig.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <unistd.h>

// The direct route's resend check needs the photo's SHA-256: it is taken
// from the bytes as they arrive, over reads of any size.
TEST(FTPUploadPump, HashesTheBytesAsTheyArriveWhenAsked)
{
    QByteArray photo(700'000, Qt::Uninitialized); // several reads
    // The fixed seed gives the same bytes on every run; 700,000 divides by 4, so 175,000 words
    // fill the whole array.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(photo.data()), photo.size() / 4);
    for (const bool digest : {true, false}) {
        SCOPED_TRACE(digest ? "hashed" : "not hashed");
        testsupport::TempHome home;
        const QString path = home.path() + "/upload.tmp";
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        QThreadPool pool;
        std::promise<FTPUploadPump::Outcome> done;
        auto pump = FTPUploadPump::start(pool, pair[0], file, digest,
                                         [&done](const FTPUploadPump::Outcome& out) { done.set_value(out); });
        for (qsizetype at = 0; at < photo.size(); at += 100'000) {
            const QByteArray part = photo.mid(at, 100'000);
            ASSERT_EQ(::write(pair[1], part.constData(), part.size()), part.size());
        }
        ::close(pair[1]);
        // get() blocks without running an event loop, so the outcome has to come from another
        // thread.
        const FTPUploadPump::Outcome out = done.get_future().get();
        EXPECT_EQ(out.bytes, photo.size());
        EXPECT_TRUE(out.closed);
        EXPECT_EQ(readFile(path), photo);
        EXPECT_EQ(out.digest, digest ? QCryptographicHash::hash(photo, QCryptographicHash::Sha256) : QByteArray());
    }
}
