#include "UploaderFixture.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another running copy of the application: a child process holding the lock
// of the state folder until it is killed.
class OtherProcess {
public:
    explicit OtherProcess(const QString& lockPath)
    {
        const QByteArray path = QFile::encodeName(lockPath);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls in the child of a threaded process.
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        m_holding = ok == '1';
    }
    ~OtherProcess() { quit(); }

    bool holding() const { return m_holding; }
    void quit()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
};

class UploaderLockTest : public UploaderFixture {
protected:
    QString lockPath() const { return stateDir() + QStringLiteral("/.uploader.lock"); }
};

TEST_F(UploaderLockTest, ASecondInstanceDoesNotUpload)
{
    QDir().mkpath(stateDir());
    OtherProcess other(lockPath());
    ASSERT_TRUE(other.holding());
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    auto w = worker();

    const PassResult r = pass(*w);
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.snapshot.state, UploaderState::otherInstance);
    EXPECT_EQ(r.snapshot.pending, 1);
    EXPECT_FALSE(r.snapshot.stuckSince.has_value());
    EXPECT_EQ(r.snapshot.lastPassAt, now());
    EXPECT_TRUE(studio.requests.isEmpty());
    EXPECT_FALSE(w->claimLock());

    // The other copy quits: the next claim takes the lock and the pass uploads.
    other.quit();
    EXPECT_TRUE(w->claimLock());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
    EXPECT_EQ(pass(*w).uploaded, 1);
}

TEST_F(UploaderLockTest, ALockThatCannotBeTakenStopsUploads)
{
    // Something that is not a file sits where the lock file belongs.
    QDir().mkpath(lockPath());
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    auto w = worker();
    const PassResult r = pass(*w);
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.snapshot.state, UploaderState::lockFailed) << "no second copy runs";
    EXPECT_TRUE(studio.requests.isEmpty());
    EXPECT_TRUE(r.snapshot.recentLog.first().contains(QStringLiteral("ล็อกโฟลเดอร์สถานะของตัวส่งรูปไม่ได้")));
}

TEST_F(UploaderLockTest, ClaimsWithinOneProcess)
{
    UploaderConfig noLock = config();
    noLock.useLock = false;
    EXPECT_TRUE(worker(noLock)->claimLock());
    EXPECT_FALSE(QFileInfo::exists(lockPath()));

    auto w = worker();
    EXPECT_TRUE(w->claimLock());
    EXPECT_TRUE(w->claimLock()); // held already
    // A second uploader of the same process is another holder of the file lock.
    EXPECT_FALSE(worker()->claimLock());
    w->releaseLock();
    EXPECT_TRUE(worker()->claimLock());
}

} // namespace
