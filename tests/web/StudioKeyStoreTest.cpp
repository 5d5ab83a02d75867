/*
 * Checks how the studio key is read from, written to and removed from the web storage of one
 * address, with an in-memory fake in place of the browser. A read answers from the store's copy,
 * else from the visible page, else from a hidden one. save writes through a script in the hidden
 * page, and a successful save or clear reloads the visible one. The copy belongs to the address it
 * was read for, and an answer that arrives after a change of address or a dropped copy is
 * discarded. notReady gives no verdict; none says that no key is stored.
 */
#include "web/StudioKeyStore.h"

#include "web/InviteCode.h"

#include "MemoryWebKeyStorage.h"
#include "TestSupport.h"

#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

using testsupport::await;

const QString kOrigin = QStringLiteral("https://studio.example");
const QString kKey = QStringLiteral("ab12cd34ef56gh78ij90kl12");

// web and origin are declared before store because its constructor takes a reference to web and a
// callback that reads origin. The callback looks at origin anew on each call, so a test can change
// the address of a living store.
class StudioKeyStoreTest : public ::testing::Test {
protected:
    MemoryWebKeyStorage web;
    std::optional<QString> origin = kOrigin;
    StudioKeyStore store{web, [this] { return origin; }, nullptr, std::chrono::milliseconds(50)};

    void SetUp() override { web.visibleOrigin = kOrigin; }
    // Writes into the fake storage behind the store's back, so a copy held by the store does not
    // learn of it.
    void putKey(const QString& value) { web.storageByOrigin[kOrigin][StudioKeyStore::slot] = value; }
};

TEST_F(StudioKeyStoreTest, ReadsThroughTheVisiblePageAndKeepsACopy)
{
    putKey(kKey);
    EXPECT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    EXPECT_EQ(web.visibleReads, 1);
    EXPECT_TRUE(web.hiddenScripts.isEmpty());
    EXPECT_EQ(store.cachedKeyHash(), InviteCode::hash(kKey));

    // The copy answers, even after the slot was emptied meanwhile.
    putKey(QString());
    EXPECT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    // Still 1: the second read did not reach the page.
    EXPECT_EQ(web.visibleReads, 1);

    // Drops the copy alone, so the next read sees the slot that was emptied above.
    store.forgetMemory();
    EXPECT_EQ(store.cachedKeyHash(), std::nullopt);
    EXPECT_EQ(await(store.read()), AdminKeyRead::none());
    EXPECT_TRUE(web.hiddenScripts.isEmpty()); // an empty visible slot is the answer
}

TEST_F(StudioKeyStoreTest, FallsThroughToTheHiddenPage)
{
    struct Case {
        const char* name;
        std::function<void(MemoryWebKeyStorage&)> arrange;
    };
    const Case cases[] = {
        {"the visible page shows another origin", [](MemoryWebKeyStorage& w) { w.visibleOrigin = QStringLiteral("https://other.example"); }},
        {"the visible page is still loading", [](MemoryWebKeyStorage& w) { w.visibleLoading = true; }},
        {"there is no visible page", [](MemoryWebKeyStorage& w) { w.visiblePage = false; }},
        {"the visible page does not answer in time", [](MemoryWebKeyStorage& w) { w.visibleAnswers = false; }},
    };
    for (const Case& c : cases) {
        // Own storage and store per row, so that neither a copy nor a recorded script carries
        // over.
        MemoryWebKeyStorage w;
        w.visibleOrigin = kOrigin;
        // The blanks and the line feed must be trimmed, since the key is expected without them.
        w.storageByOrigin[kOrigin][StudioKeyStore::slot] = QStringLiteral("  ") + kKey + QStringLiteral("\n");
        c.arrange(w);
        StudioKeyStore s(w, [] { return std::optional<QString>(kOrigin); }, nullptr, std::chrono::milliseconds(50));
        EXPECT_EQ(await(s.read()), AdminKeyRead::key(kKey)) << c.name;
        // An unset slot makes getItem return null, which the script turns into an empty text.
        EXPECT_EQ(w.hiddenScripts, QStringList{QStringLiteral("localStorage.getItem('vorbelStudioKey') || ''")}) << c.name;
        if (w.heldVisibleRead) {
            // A late answer of the visible page is dropped.
            s.forgetMemory();
            // With the copy dropped just before, a hash found now could only come from this late
            // answer.
            w.heldVisibleRead(AdminKeyRead::key(QStringLiteral("late")));
            EXPECT_EQ(s.cachedKeyHash(), std::nullopt) << c.name;
        }
    }
}

TEST_F(StudioKeyStoreTest, HiddenPageAnswers)
{
    web.visiblePage = false;
    putKey(QStringLiteral(" \t\n "));
    EXPECT_EQ(await(store.read()), AdminKeyRead::none());
    web.storageByOrigin.clear();
    EXPECT_EQ(await(store.read()), AdminKeyRead::none());
    // A hidden page that does not load says nothing about the key, so the answer is notReady and
    // not none.
    web.hiddenLoads = false;
    EXPECT_EQ(await(store.read()), AdminKeyRead::notReady());
}

TEST_F(StudioKeyStoreTest, WithoutAWebAddress)
{
    origin = std::nullopt;
    putKey(kKey);
    EXPECT_EQ(await(store.read()), AdminKeyRead::notReady());
    EXPECT_FALSE(await(store.save(kKey)));

    origin = kOrigin;
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    origin = std::nullopt;
    // clear reports failure because storage cannot be reached without an address, yet the copy
    // goes all the same.
    EXPECT_FALSE(await(store.clear()));
    EXPECT_EQ(store.cachedKeyHash(), std::nullopt);
    EXPECT_EQ(web.value(kOrigin, StudioKeyStore::slot), kKey); // storage untouched
    EXPECT_TRUE(web.hiddenScripts.isEmpty());
    EXPECT_EQ(web.visibleReads, 1);
}

TEST_F(StudioKeyStoreTest, SaveWritesTheNormalisedKeyAndRemovesTheAdministratorKey)
{
    web.storageByOrigin[kOrigin][StudioKeyStore::adminSlot] = QStringLiteral("adminsecret");
    const QString pasted = QStringLiteral("AB12-CD34-EF56-GH78-IJ90-KL12");
    EXPECT_TRUE(await(store.save(pasted)));
    EXPECT_EQ(web.value(kOrigin, StudioKeyStore::slot), kKey);
    EXPECT_FALSE(web.storageByOrigin[kOrigin].contains(StudioKeyStore::adminSlot));
    // The script holds the normalised key and not the pasted text. Such a key consists of letters
    // and digits, so it cannot end the quoted text it is put into.
    EXPECT_EQ(web.hiddenScripts.last(),
              QStringLiteral("localStorage.setItem('vorbelStudioKey', \"") + kKey
                  + QStringLiteral("\"); localStorage.removeItem('vorbelAdminKey'); 'ok'"));
    EXPECT_EQ(store.cachedKeyHash(), InviteCode::hash(kKey));
    EXPECT_EQ(web.visibleLoads, QList<QUrl>{QUrl(QStringLiteral("https://studio.example/admin"))});

    // Nothing that is not a key is written.
    const int scripts = int(web.hiddenScripts.size());
    // normalize does not join groups at dots, so this gives no key, and no script runs.
    EXPECT_FALSE(await(store.save(QStringLiteral("AB12.CD34.EF56.GH78.IJ90.KL12"))));
    EXPECT_FALSE(await(store.save(QStringLiteral("x'); localStorage.clear(); ('"))));
    EXPECT_EQ(web.hiddenScripts.size(), scripts);
}

TEST_F(StudioKeyStoreTest, AKeyIsAtHandOnlyForTheAddressItWasReadFor)
{
    const QString other = QStringLiteral("https://other.example");
    // Runs keyAtHand on a pool thread and blocks this one until the result is there, so the answer
    // must not depend on the event loop of the test's thread.
    auto atHandElsewhere = [this](const QString& o) { return QtConcurrent::run([this, o] { return store.keyAtHand(o); }).result(); };
    putKey(kKey);
    EXPECT_EQ(store.keyAtHand(kOrigin), std::nullopt); // nothing read yet
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    EXPECT_EQ(store.keyAtHand(kOrigin), kKey);
    EXPECT_EQ(atHandElsewhere(kOrigin), kKey); // asked from another thread
    EXPECT_EQ(store.keyAtHand(other), std::nullopt);

    const QString saved = QStringLiteral("zz12cd34ef56gh78ij90kl12");
    ASSERT_TRUE(await(store.save(saved)));
    EXPECT_EQ(store.keyAtHand(kOrigin), saved);
    store.forgetMemory();
    EXPECT_EQ(atHandElsewhere(kOrigin), std::nullopt);

    web.visiblePage = false; // read through the hidden page
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(saved));
    EXPECT_EQ(store.keyAtHand(kOrigin), saved);
    EXPECT_TRUE(await(store.clear()));
    EXPECT_EQ(store.keyAtHand(kOrigin), std::nullopt);
}

TEST_F(StudioKeyStoreTest, FailedSaveKeepsTheCopy)
{
    putKey(kKey);
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    web.hiddenLoads = false;
    EXPECT_FALSE(await(store.save(QStringLiteral("zz12cd34ef56gh78ij90kl12"))));
    // The old key is still the stored one, so its copy stays, and the page is not reloaded.
    EXPECT_EQ(store.cachedKeyHash(), InviteCode::hash(kKey));
    EXPECT_TRUE(web.visibleLoads.isEmpty());
}

TEST_F(StudioKeyStoreTest, ClearRemovesBothSlots)
{
    putKey(kKey);
    web.storageByOrigin[kOrigin][StudioKeyStore::adminSlot] = QStringLiteral("adminsecret");
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    EXPECT_TRUE(await(store.clear()));
    EXPECT_EQ(store.cachedKeyHash(), std::nullopt);
    EXPECT_TRUE(web.storageByOrigin[kOrigin].isEmpty());
    EXPECT_EQ(web.visibleLoads.size(), 1);
    EXPECT_EQ(await(store.read()), AdminKeyRead::none());

    // With the storage out of reach the copy still goes, and the caller learns
    // that the key is still stored.
    putKey(kKey);
    ASSERT_EQ(await(store.read()), AdminKeyRead::key(kKey));
    web.hiddenLoads = false;
    web.visiblePage = false;
    EXPECT_FALSE(await(store.clear()));
    EXPECT_EQ(store.cachedKeyHash(), std::nullopt);
    EXPECT_EQ(web.visibleLoads.size(), 1); // no page to reload
}

} // namespace

TEST_F(StudioKeyStoreTest, ReadOnItsWayWhenTheAddressChangesOrTheKeyIsDropped)
{
    // A read made for one studio must not hand that studio's key to another
    // address, nor bring back a key dropped while it was on its way.
    struct Case {
        const char* name;
        bool visible; // answered by the visible page (held), else by the hidden one
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"visible page, web address changed", true, [this] { origin = "https://other.example"; }},
        {"visible page, copy dropped", true, [this] { store.forgetMemory(); }},
        {"hidden page, web address changed", false, [this] { origin = "https://other.example"; }},
        {"hidden page, copy dropped", false, [this] { store.forgetMemory(); }},
        {"hidden page, web address removed", false, [this] { origin.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the change of the row before, since all rows share one store.
        origin = kOrigin;
        store.forgetMemory();
        putKey(kKey);
        web.visiblePage = c.visible;
        // A held answer lets the test choose the moment: the change comes first, the old key after
        // it.
        web.visibleAnswers = !c.visible;
        QFuture<AdminKeyRead> reading = store.read();
        c.change();
        if (c.visible) {
            ASSERT_TRUE(web.heldVisibleRead);
            web.heldVisibleRead(AdminKeyRead::key(kKey));
        }
        // notReady rather than none, because none would claim that no key is stored at the
        // address.
        EXPECT_EQ(await(reading), AdminKeyRead::notReady());
        EXPECT_EQ(store.cachedKeyHash(), std::nullopt);
    }
    // Nothing changed: the same read counts.
    origin = kOrigin;
    web.visiblePage = false;
    EXPECT_EQ(await(store.read()), AdminKeyRead::key(kKey));
}

TEST_F(StudioKeyStoreTest, AnswersThatComeAfterTheStoreIsGoneAreDropped)
{
    // A window closed while the page still writes or reads: the answers find
    // no store and end its requests as cancelled.
    putKey(kKey);
    web.visiblePage = false;
    auto gone = std::make_unique<StudioKeyStore>(web, [this] { return origin; }, nullptr, std::chrono::milliseconds(50));
    // The futures are kept outside the store, so they can be examined after it is gone.
    const QList<QFuture<bool>> writes = {gone->save(kKey), gone->clear()};
    QFuture<AdminKeyRead> reading = gone->read();
    gone.reset();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return reading.isFinished() && writes[0].isFinished() && writes[1].isFinished();
    }));
    EXPECT_TRUE(reading.isCanceled());
    // Cancelled is not the same as false, which save and clear give when the storage cannot be
    // reached.
    EXPECT_TRUE(writes[0].isCanceled() && writes[1].isCanceled());
}
