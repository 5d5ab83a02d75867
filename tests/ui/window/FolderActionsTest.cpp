/*
 * Runs FolderActions against a sync engine whose folders are real directories under the fixture's
 * home. Each engine test sets the watched list with setFolders, calls add, remove or
 * usePluginFolder, and reads the outcome back through folders(). Refusals arrive through a
 * callback that records them, so a test can tell a reported clash from a call that quietly did
 * nothing. The last test needs no engine: it checks the alert texts on fixed paths.
 */
#include "SyncEngineFixture.h"

#include "ui/window/FolderActions.h"

#include <QDir>

namespace {

class FolderActionsTest : public SyncEngineTest {
protected:
    QString dir(const QString& name)
    {
        const QString path = home.path() + QStringLiteral("/") + name;
        QDir().mkpath(path);
        return path;
    }
    struct Clash {
        QString folder, existing;
        bool operator==(const Clash&) const = default;
    };
    std::vector<Clash> clashes;
    // The first argument is the path asked for, the second the watched folder it collides with.
    FolderActions::Clash clash = [this](const QString& f, const QString& x) { clashes.push_back({f, x}); };
};

TEST_F(FolderActionsTest, AddingRefusesNestedFoldersAndAppendsOthers)
{
    auto engine = make();
    const QString out = dir(QStringLiteral("OUT"));
    engine->setFolders({out});
    // In order: the folder itself, its path in capitals, a folder inside it, its parent, and the
    // root. The capitals case holds only while paths are compared without regard to case.
    const std::vector<QString> refused{out, out.toUpper(), out + QStringLiteral("/job"), home.path(),
                                       QStringLiteral("/")};
    for (const QString& path : refused)
        FolderActions::add(*engine, path, clash);
    EXPECT_EQ(clashes.size(), refused.size());
    EXPECT_EQ(clashes.front(), (Clash{out, out}));
    EXPECT_EQ(engine->folders(), QStringList{out});

    const QString other = dir(QStringLiteral("OTHER"));
    FolderActions::add(*engine, other, clash);
    EXPECT_EQ(engine->folders(), (QStringList{out, other}));
}

// A removed folder's photos no longer wait to be sent: the count is taken anew.
TEST_F(FolderActionsTest, RemovingRecountsThePendingPhotos)
{
    auto engine = make();
    FakeWebPassing web;
    engine->setWeb(&web);
    const QString a = dir(QStringLiteral("A")), b = dir(QStringLiteral("B"));
    engine->setFolders({a, b});
    web.pending = 40;
    engine->countPending();
    ASSERT_EQ(engine->pending(), 40);
    // The engine still holds 40 here, so the 12 expected below can only come from a fresh count
    // made by remove.
    web.pending = 12;
    FolderActions::remove(*engine, b);
    EXPECT_EQ(engine->folders(), QStringList{a});
    EXPECT_EQ(engine->pending(), 12);
    // The engine outlives web, which is destroyed first as the later local, so it must let go of
    // the pointer here.
    engine->setWeb(nullptr);
}

TEST_F(FolderActionsTest, PluginFolderReplacesTheFoldersInsideItWhenTheUserAgrees)
{
    auto engine = make();
    const QString parent = dir(QStringLiteral("LR")), x = dir(QStringLiteral("LR/x")), y = dir(QStringLiteral("LR/y"));
    const QString other = dir(QStringLiteral("other"));
    // The unrelated folder sits between the two inner ones to show the order kept: the parent
    // takes the place of x, y drops out, and other stays.
    engine->setFolders({x, other, y});
    // Reported with blanks and a trailing slash.
    const QString reported = QStringLiteral("  ") + parent + QStringLiteral("/ ");
    QStringList asked;
    // Declining comes first because it must leave the list as it was, giving the agreeing pass the
    // same three folders to replace.
    for (const bool agree : {false, true}) {
        asked.clear();
        FolderActions::usePluginFolder(*engine, reported,
                                       [&](const QStringList& inner, const QString& folder) {
                                           asked = inner;
                                           EXPECT_EQ(folder, parent);
                                           return agree;
                                       },
                                       clash);
        EXPECT_EQ(asked, (QStringList{x, y}));
        if (!agree)
            EXPECT_EQ(engine->folders(), (QStringList{x, other, y}));
    }
    EXPECT_TRUE(clashes.empty());
    EXPECT_EQ(engine->folders(), (QStringList{parent, other}));
}

TEST_F(FolderActionsTest, PluginFolderInsideAWatchedOneIsAClashAndNoFolderDoesNothing)
{
    auto engine = make();
    const QString out = dir(QStringLiteral("OUT"));
    engine->setFolders({out});
    // Agrees to everything, so an unchanged list cannot be put down to a declined question.
    const auto yes = [](const QStringList&, const QString&) { return true; };
    FolderActions::usePluginFolder(*engine, out + QStringLiteral("/job"), yes, clash);
    EXPECT_EQ(clashes, (std::vector<Clash>{{out + QStringLiteral("/job"), out}}));
    FolderActions::usePluginFolder(*engine, QString(), yes, clash);
    FolderActions::usePluginFolder(*engine, QStringLiteral("relative/path"), yes, clash);
    // Still the one clash from above: an empty or relative path is ignored without a report.
    EXPECT_EQ(clashes.size(), 1u);
    EXPECT_EQ(engine->folders(), QStringList{out});
}

TEST(FolderAlertTexts, ShowPathsWithTheHomeAsTilde)
{
    EXPECT_EQ(FolderActions::clashDetail(QStringLiteral("/h/a/x"), QStringLiteral("/h/a"), QStringLiteral("/h")),
              QStringLiteral("~/a/x\nอยู่ใน/ครอบ ~/a\n\nโฟลเดอร์ต้นทางต้องเป็น \"ตัวแม่\" เท่านั้น (เช่น Vorbel_OUT) "
                             "โฟลเดอร์งานข้างในระบบดูให้เอง"));
    EXPECT_TRUE(FolderActions::replaceDetail({QStringLiteral("/h/LR/x"), QStringLiteral("/h/LR/y")},
                                             QStringLiteral("/h/LR"), QStringLiteral("/h"))
                    .startsWith(QStringLiteral("~/LR/x\n~/LR/y\nอยู่ข้างใน ~/LR\n\n")));
}

} // namespace
