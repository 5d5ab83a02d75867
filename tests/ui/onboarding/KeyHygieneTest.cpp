// Administrator keys kept out of the embedded studio page, in a real web
// engine against the fake studio's pages.
#include "ui/onboarding/KeyHygiene.h"

#include "ui/kit/WebHolder.h"
#include "ui/kit/WebOffscreenStorage.h"
#include "WebRig.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using testsupport::await;

// The page script goes into every holder made while it lives.
struct WithPageScript {
    // The script list is static and is replaced as a whole, so a holder made after this object is
    // gone gets no script from it.
    WithPageScript() { WebHolder::extraUserScripts = {KeyHygiene::userScript()}; }
    ~WithPageScript() { WebHolder::extraUserScripts.clear(); }
};

// The order of the members matters. The script must be registered before the holder is made, and
// the rig must exist before the two pages that use its profile. Destruction runs the other way
// round, so the pages go before the profile.
class KeyHygieneTest : public ::testing::Test {
protected:
    KeyHygieneTest() { rig.studio.requireDevice = false; }

    WithPageScript script;
    webrig::Rig rig;
    WebHolder holder{QString(), *rig.profile};
    OffscreenStorage hidden{*rig.profile}; // a page without the page script

    QVariant run(const QString& js) { return webrig::run(holder.ui(), js); }
    // Reads through the hidden page, which shares the profile and origin and therefore the
    // localStorage, but does not run the page script under test. An empty answer counts as nothing
    // stored.
    std::optional<QString> stored(const QString& slot)
    {
        const std::optional<QString> v = await(hidden.run(rig.origin(), "localStorage.getItem('" + slot + "')"));
        return v && !v->isEmpty() ? v : std::nullopt;
    }
    // Counts page loads by the requests the fake studio received, so a reload shows whatever the
    // page itself reports.
    int adminLoads() const { return rig.studio.received("GET", "/admin").size(); }
};

TEST_F(KeyHygieneTest, ThePageCannotStoreAnAdministratorKey)
{
    // setItem returns undefined; the trailing 'ok' gives the awaited script a value.
    await(hidden.run(rig.origin(), "localStorage.setItem('vorbelAdminKey', 'old'); 'ok'"));
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    EXPECT_EQ(stored("vorbelAdminKey"), std::nullopt); // removed as the page started
    run("localStorage.setItem('vorbelAdminKey', 'a'); sessionStorage.setItem('vorbelAdminKey', 'b');"
        "localStorage.setItem('other', 'c')");
    // A JavaScript null arrives as an invalid QVariant. The key is refused in both storages, while
    // the slot 'other' keeps its value.
    EXPECT_EQ(run("[localStorage.getItem('vorbelAdminKey'), sessionStorage.getItem('vorbelAdminKey'),"
                  " localStorage.getItem('other')]").toList(),
              (QVariantList{QVariant(), QVariant(), "c"}));
}

TEST_F(KeyHygieneTest, AnOwnersAnswerStopsThePage)
{
    // The list and the address below it get the same body, so the differing outcomes of their
    // cases come from the address alone.
    rig.studio.script("GET", "studios", FakeHttpReply::json(200, {{"studios", QJsonArray()}}), -1);
    rig.studio.script("GET", "studios/abc", FakeHttpReply::json(200, {{"studios", QJsonArray()}}), -1);
    rig.studio.script("GET", "plain", FakeHttpReply::text(200, "not json"), -1);
    struct Case {
        const char* name;
        QString fetch; // the page's request
        bool blocked;
    };
    const QString owner = rig.studio.ownerKey;
    const std::vector<Case> cases = {
        {"login form with the owner's key",
         "(document.getElementById('key').value = '" + owner + "', document.getElementById('enter').click())", true},
        {"owner answer, headers object", "fetch('/api/admin/me', {headers: new Headers({'x-admin-key': '" + owner + "'})})", true},
        {"studios list", "fetch('/api/admin/studios', {headers: {'X-Admin-Key': '" + owner + "'}})", true},
        {"studios list with a query", "fetch('/api/admin/studios?all=1', {headers: {'x-admin-key': '" + owner + "'}})", true},
        {"below the studios list", "fetch('/api/admin/studios/abc', {headers: {'x-admin-key': '" + owner + "'}})", false},
        {"a studio's answer", "fetch('/api/admin/me', {headers: {'x-admin-key': '" + rig.studio.studioKey + "'}})", false},
        {"refused", "fetch('/api/admin/me', {headers: {'x-admin-key': 'nobody'}})", false},
        {"not JSON", "fetch('/api/admin/plain', {headers: {'x-admin-key': '" + owner + "'}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is loaded with a query and a fragment so that the address check after a block
        // can show that both are dropped.
        ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin?x=1#top")));
        run("localStorage.setItem('vorbelStudioKey', '" + owner + "'); sessionStorage.setItem('vorbelTestKey', 't');"
            "window.settled = false;");
        // Counted after the load above and before the request, so one more means the page replaced
        // itself.
        const int loads = adminLoads();
        run("window.settled = false; Promise.resolve(" + c.fetch + ").then(function () { window.settled = true; })");
        if (c.blocked) {
            // The page replaced itself by its own path and shows the warning.
            ASSERT_TRUE(testsupport::waitUntil([&] { return adminLoads() == loads + 1 && !holder.loading(); }));
            EXPECT_EQ(holder.ui().url().toString(), rig.origin() + "/admin");
            // The warning may appear after the load has finished, so it is polled; "|| {}" avoids
            // a script error while the element is missing.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return run("(document.getElementById('vorbel-owner-blocked') || {}).textContent").toString()
                    == KeyHygiene::bannerText;
            }));
            EXPECT_EQ(stored("vorbelStudioKey"), std::nullopt);
            EXPECT_EQ(run("sessionStorage.getItem('vorbelTestKey')"), QVariant());
        } else {
            // fetch also resolves for a refused request, so this waits for the answer before
            // checking that nothing changed.
            ASSERT_TRUE(testsupport::waitUntil([&] { return run("window.settled").toBool(); }));
            EXPECT_EQ(stored("vorbelStudioKey"), owner);
            EXPECT_EQ(adminLoads(), loads);
        }
    }
}

TEST_F(KeyHygieneTest, RemovalsAtStartAndAfterALoad)
{
    // Three results: false when there was nothing to remove, true after a removal, and nullopt
    // when the origin is unusable.
    EXPECT_EQ(await(KeyHygiene::dropOwnerKeyResult(*rig.profile, rig.origin(), holder)), false);
    await(hidden.run(rig.origin(), "localStorage.setItem('vorbelAdminKey', 'k'); 'ok'"));
    EXPECT_EQ(await(KeyHygiene::dropOwnerKeyResult(*rig.profile, rig.origin(), holder)), true);
    EXPECT_EQ(stored("vorbelAdminKey"), std::nullopt);
    EXPECT_EQ(await(KeyHygiene::dropOwnerKeyResult(*rig.profile, "no origin", holder)), std::nullopt);

    // A key that got in anyway goes after the next load, and the page reloads once.
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    await(hidden.run(rig.origin(), "localStorage.setItem('vorbelAdminKey', 'k'); 'ok'"));
    const int loads = adminLoads();
    KeyHygiene::recheck(holder, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return adminLoads() == loads + 1 && !holder.loading(); }));
    EXPECT_EQ(stored("vorbelAdminKey"), std::nullopt);
    KeyHygiene::recheck(holder, nullptr);
    // Leaves time for a reload that must not come: with no key stored, a second recheck keeps the
    // page as it is.
    testsupport::processEvents(std::chrono::milliseconds(300));
    EXPECT_EQ(adminLoads(), loads + 1);
}

} // namespace
