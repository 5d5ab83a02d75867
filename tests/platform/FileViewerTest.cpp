// The log file shown selected in the file manager, or its folder opened
// where that cannot be.
#include "platform/FileViewer.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A file manager on the test's own bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;

public slots:
    // Qt matches the call by slot name and argument types, so both must stay as the interface has
    // them: a list of URIs, then a string that is unused here.
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

struct FileViewerTest : ::testing::Test {
    void SetUp() override
    {
        // Skipping here also keeps the test body from running.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        QFile file(log());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString log() const { return dir.filePath(QStringLiteral("ftp.log")); }

    testsupport::PrivateBus bus;
    QTemporaryDir dir;
    QStringList opened;
};

TEST_F(FileViewerTest, AnExistingFileIsShownSelected)
{
    FakeFileManager manager;
    QDBusConnection service = bus.connect();
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));
    // Records the folder instead of opening it; here it must stay unused, as the file manager
    // answers.
    FileViewer v(bus.connect(), [this](const QString& folder) { opened.append(folder); });
    v.showSelected(log());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !manager.shown.isEmpty(); }));
    // The first call carries one file URL, not the plain path.
    EXPECT_EQ(manager.shown[0], QStringList{QUrl::fromLocalFile(log()).toString()});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FileViewerTest, NoFileOrNoFileManagerOpensTheFolder)
{
    FileViewer v(bus.connect(), [this](const QString& folder) { opened.append(folder); });
    v.showSelected(dir.filePath(QStringLiteral("not-yet.log"))); // no file yet: at once
    // Checked without waiting, so the folder must be opened before showSelected returns.
    ASSERT_EQ(opened, QStringList{dir.path()});
    v.showSelected(log()); // nobody answers on this bus
    // This time the folder may come later, once the call has failed, so it is waited for; the
    // entry from the first call makes the count 2.
    ASSERT_TRUE(testsupport::waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened[1], dir.path());
}

} // namespace

#include "FileViewerTest.moc"
