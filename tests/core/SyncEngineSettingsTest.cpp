/*
 * Checks how SyncEngine loads its settings, falls back when a stored value is unusable, and writes
 * changes back. The tests put raw values into the fixture's settings, build an engine over them,
 * then compare getters, log and store. A further engine over the same settings shows what a
 * restart would read. Folder lists are saved as JSON text, and a folder taken out of the list
 * becomes a retired one.
 */
#include "SyncEngineFixture.h"

#include "core/Pref.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

// Looks at the raw QVariant, so the stored form is checked along with its content. The type check
// does not stop the helper, and text that is not valid JSON comes back as an empty list.
QStringList storedJsonList(const SettingsStore& s, const QString& key)
{
    const QVariant v = s.value(key);
    EXPECT_EQ(v.typeId(), QMetaType::QString) << key.toStdString() << " is stored as JSON text";
    return QJsonDocument::fromJson(v.toString().toUtf8()).toVariant().toStringList();
}

} // namespace

TEST_F(SyncEngineTest, DefaultsWhenNothingIsStored)
{
    // With this key gone too, enabled() and running() must come from the built-in default, not
    // from a stored value.
    settings.remove(QStringLiteral("enabled"));
    auto e = std::make_unique<SyncEngine>(home.paths(), settings, env());
    EXPECT_EQ(e->folders(), QStringList{home.path() + QStringLiteral("/Pictures/Vorbel_OUT")});
    EXPECT_TRUE(e->foldersKnown());
    EXPECT_TRUE(e->retiredFolders().isEmpty());
    EXPECT_EQ(e->interval(), 5);
    EXPECT_EQ(e->minAge(), 1);
    EXPECT_EQ(e->transfers(), 4);
    EXPECT_TRUE(e->notify());
    EXPECT_TRUE(e->enabled());
    EXPECT_TRUE(e->running());
    EXPECT_EQ(e->webURL(), Pref::defaultWebURL());
    for (const QString& line : e->log())
        EXPECT_FALSE(line.contains(QStringLiteral("⚠"))) << line.toStdString();
}

TEST_F(SyncEngineTest, UnusableFolderListFallsBackToTheDefaultWithANote)
{
    // A list counts as empty when it has no entries or just blank ones, whether it is JSON text or
    // a QVariantList. Text that is not JSON and a plain number get the other reason, since no list
    // can be read from them.
    const struct {
        QVariant stored;
        const char* reason;
    } cases[] = {
        {QStringLiteral("[]"), "รายการโฟลเดอร์ต้นทางว่าง"},
        {QStringLiteral("[\"  \"]"), "รายการโฟลเดอร์ต้นทางว่าง"},
        {QVariantList{}, "รายการโฟลเดอร์ต้นทางว่าง"},
        {QStringLiteral("/not/json"), "อ่านค่าโฟลเดอร์ต้นทางไม่ออก"},
        {42, "อ่านค่าโฟลเดอร์ต้นทางไม่ออก"},
    };
    for (const auto& c : cases) {
        settings.setValue(QStringLiteral("folders"), c.stored);
        auto e = make();
        EXPECT_EQ(e->folders(), QStringList{home.paths().vorbelOut()});
        EXPECT_FALSE(e->foldersKnown());
        ASSERT_FALSE(e->log().isEmpty());
        // New log lines go to the front, so last() is the oldest line, written while the engine
        // was being built.
        EXPECT_EQ(e->log().last(), stamp("⚠ ") + QString::fromUtf8(c.reason) + QStringLiteral(" — ใช้ค่าเริ่มต้น ~/Pictures/Vorbel_OUT"));
        // The stored value is left alone until the list changes.
        EXPECT_EQ(settings.value(QStringLiteral("folders")), c.stored);
        e->setFolders({QStringLiteral("/x")});
        EXPECT_TRUE(e->foldersKnown());
    }
}

TEST_F(SyncEngineTest, FolderArrayIsReadAndRewrittenAsJsonText)
{
    // A native string list is accepted on reading, but the next save turns it into JSON text.
    settings.setValue(QStringLiteral("folders"), QStringList{QStringLiteral("/p/one"), QStringLiteral("/p/two")});
    auto e = make();
    EXPECT_EQ(e->folders(), (QStringList{QStringLiteral("/p/one"), QStringLiteral("/p/two")}));
    EXPECT_TRUE(e->foldersKnown());
    e->setFolders({QStringLiteral("/p/two")});
    EXPECT_EQ(storedJsonList(settings, QStringLiteral("folders")), QStringList{QStringLiteral("/p/two")});
}

TEST_F(SyncEngineTest, NumbersThatAreNotNumbersReadAsTheirDefaults)
{
    settings.setValue(QStringLiteral("interval"), QStringLiteral("often"));
    settings.setValue(QStringLiteral("minAge"), QStringLiteral(""));
    settings.setValue(QStringLiteral("transfers"), QStringLiteral("many"));
    auto e = make();
    EXPECT_EQ(e->interval(), 5);
    EXPECT_EQ(e->minAge(), 1);
    EXPECT_EQ(e->transfers(), 4);

    // Numeric text is still converted, so "8" reads as 8. A fraction is cut, not rounded: 2.9
    // reads as 2.
    settings.setValue(QStringLiteral("transfers"), QStringLiteral("8"));
    settings.setValue(QStringLiteral("interval"), 2.9);
    auto f = make();
    EXPECT_EQ(f->transfers(), 8);
    EXPECT_EQ(f->interval(), 2); // stored values are shown as they are
}

TEST_F(SyncEngineTest, AddFolderPutsTheNewFolderFirstAndDropsReplacedAndDuplicates)
{
    settings.setValue(QStringLiteral("folders"), QStringList{QStringLiteral("/a/b"), QStringLiteral("/c"), QStringLiteral("/N")});
    auto e = make();
    FakeWebPassing web;
    web.pending = 7;
    e->setWeb(&web);
    // The trailing slash is removed and names compare without case. From /a/b, /c, /N the call
    // drops /a/b as replaced and /N as another spelling of /n, then puts /n in front, giving /n,
    // /c. Just /a/b is retired, because the folder /N names is still in the list.
    e->addFolder(QStringLiteral("/n/"), {QStringLiteral("/a/b")});
    EXPECT_EQ(e->folders(), (QStringList{QStringLiteral("/n"), QStringLiteral("/c")}));
    EXPECT_EQ(storedJsonList(settings, QStringLiteral("folders")), (QStringList{QStringLiteral("/n"), QStringLiteral("/c")}));
    EXPECT_EQ(e->retiredFolders(), QStringList{QStringLiteral("/a/b")});
    EXPECT_EQ(e->pending(), 7);
}

TEST_F(SyncEngineTest, RemovedFoldersAreRetiredUntilTheyComeBack)
{
    settings.setValue(QStringLiteral("folders"), QStringList{QStringLiteral("/a"), QStringLiteral("/c")});
    auto e = make();
    QSignalSpy folders(e.get(), &SyncEngine::foldersChanged);
    e->setFolders({QStringLiteral("/a")});
    EXPECT_EQ(folders.count(), 1);
    EXPECT_EQ(e->retiredFolders(), QStringList{QStringLiteral("/c")});
    EXPECT_EQ(storedJsonList(settings, QStringLiteral("releaseRoots")), QStringList{QStringLiteral("/c")});

    // Two spellings of one folder are retired once, as first written.
    e->setFolders({QStringLiteral("/a"), QStringLiteral("/d"), QStringLiteral("/D/")});
    e->setFolders({QStringLiteral("/a")});
    // /c is still here from the first change: retiring adds to the list and does not replace it.
    EXPECT_EQ(e->retiredFolders(), (QStringList{QStringLiteral("/c"), QStringLiteral("/d")}));

    e->setFolders({QStringLiteral("/a"), QStringLiteral("/c"), QStringLiteral("/d")});
    EXPECT_TRUE(e->retiredFolders().isEmpty());
    EXPECT_TRUE(storedJsonList(settings, QStringLiteral("releaseRoots")).isEmpty());
}

TEST_F(SyncEngineTest, ForgetRetiredComparesByKey)
{
    settings.setValue(QStringLiteral("releaseRoots"), QStringLiteral("[\"/old/One\",\"/old/two\"]"));
    auto e = make();
    EXPECT_EQ(e->retiredFolders(), (QStringList{QStringLiteral("/old/One"), QStringLiteral("/old/two")}));
    // This matches /old/One because case and the trailing slash are ignored; the shortened list is
    // saved at once.
    e->forgetRetired({QStringLiteral("/OLD/one/")});
    EXPECT_EQ(e->retiredFolders(), QStringList{QStringLiteral("/old/two")});
    EXPECT_EQ(storedJsonList(settings, QStringLiteral("releaseRoots")), QStringList{QStringLiteral("/old/two")});

    settings.setValue(QStringLiteral("releaseRoots"), QStringLiteral("{broken"));
    EXPECT_TRUE(make()->retiredFolders().isEmpty());
}

TEST_F(SyncEngineTest, IntervalChangeReschedulesAndLogsOnlyWhenItChanges)
{
    auto e = make(true);
    QTimer* timer = e->findChild<QTimer*>(QStringLiteral("loopTimer"));
    ASSERT_NE(timer, nullptr);
    const qsizetype lines = e->log().size();

    // The engine already holds 5, so with the key removed, finding 5 in the store proves that the
    // setter wrote it.
    settings.remove(QStringLiteral("interval"));
    e->setInterval(5);
    EXPECT_EQ(settings.integer(QStringLiteral("interval")), 5); // written even when unchanged
    EXPECT_EQ(e->log().size(), lines);
    EXPECT_EQ(timer->interval(), 5000);

    e->setInterval(7);
    EXPECT_EQ(e->log().first(), stamp("⏱ ตรวจซ้ำทุก 7 วิ"));
    EXPECT_EQ(timer->interval(), 7000);
}

TEST_F(SyncEngineTest, SettersSaveEveryValue)
{
    auto e = make();
    QSignalSpy urls(e.get(), &SyncEngine::webURLChanged);
    e->setMinAge(3);
    e->setTransfers(2);
    e->setNotify(false);
    e->setWebURL(QStringLiteral("https://example.test/studio"));
    EXPECT_EQ(settings.integer(QStringLiteral("minAge")), 3);
    EXPECT_EQ(settings.integer(QStringLiteral("transfers")), 2);
    EXPECT_FALSE(settings.boolean(QStringLiteral("notify")));
    EXPECT_EQ(settings.string(QStringLiteral("webURL")), QStringLiteral("https://example.test/studio"));
    EXPECT_EQ(urls.count(), 1);

    // The first engine is still alive here, so the values have to be saved by the setters and not
    // on destruction.
    auto again = make();
    EXPECT_EQ(again->minAge(), 3);
    EXPECT_EQ(again->transfers(), 2);
    EXPECT_FALSE(again->notify());
    EXPECT_EQ(again->webURL(), QStringLiteral("https://example.test/studio"));
}
