// Reading the studio key's slot through the page on screen, against the
// fake studio's administrator page in a real web engine.
#include "ui/kit/WebHolder.h"
#include "ui/kit/WebRoute.h"

#include "core/Links.h"
#include "WebRig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The rig comes before the holder because the holder is built on the rig's profile and must be
// destroyed before it.
class WebHolderTest : public ::testing::Test {
protected:
    webrig::Rig rig;
    WebHolder holder{QString(), *rig.profile};

    // Turns the callback into a return value by waiting for it. If no answer comes, the
    // expectation fails the test, so the fallback of not ready cannot pass for a real answer.
    AdminKeyRead read(const QString& origin, const QString& slot = "vorbelStudioKey")
    {
        std::optional<AdminKeyRead> answer;
        holder.readSlot(origin, slot, [&answer](AdminKeyRead r) { answer = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(AdminKeyRead::notReady());
    }
    // Writes the key into the local storage of the page on screen, so a page of the right origin
    // must be loaded already. The value is put in a one-element JSON array and the brackets are
    // cut off: ["a\n"] leaves "a\n", a quoted literal in which line breaks and quotes are escaped
    // for the script.
    void store(const QString& value)
    {
        webrig::run(holder.ui(), "localStorage.setItem('vorbelStudioKey', " + QString::fromUtf8(
                                     QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1) + ")");
    }
};

TEST_F(WebHolderTest, ReadSlotAnswersKeyNoneOrNotReady)
{
    // The tracked address is known as soon as loading starts, so it is checked without waiting for
    // the page.
    holder.loadTracked(Links::adminLink(rig.origin()).value());
    EXPECT_EQ(holder.loaded(), rig.origin() + "/admin");
    // Still loading: at once, without a script.
    std::optional<AdminKeyRead> early;
    holder.readSlot(rig.origin(), "vorbelStudioKey", [&early](AdminKeyRead r) { early = r; });
    // Checked with no wait between: the callback must have run inside the call itself.
    EXPECT_EQ(early, AdminKeyRead::notReady());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !holder.loading(); }));

    // Blanks and line breaks around the key are trimmed, so a slot of blanks only becomes empty
    // and counts as no key.
    const std::vector<std::tuple<const char*, QString, AdminKeyRead>> values = {
        {"a key with blanks and a line break", "  ab12cd34ef56gh78ij90kl12 \n", AdminKeyRead::key("ab12cd34ef56gh78ij90kl12")},
        {"blanks only", "   ", AdminKeyRead::none()},
        {"empty", "", AdminKeyRead::none()},
    };
    for (const auto& [name, value, expected] : values) {
        SCOPED_TRACE(name);
        store(value);
        EXPECT_EQ(read(rig.origin()), expected);
    }
    // None would say that the slot was read and held nothing. A foreign origin, a slot name with a
    // hyphen or an empty name gives not ready instead, although the page itself has finished
    // loading.
    EXPECT_EQ(read("http://other.example"), AdminKeyRead::notReady());
    EXPECT_EQ(read(rig.origin(), "vorbel-StudioKey"), AdminKeyRead::notReady());
    EXPECT_EQ(read(rig.origin(), ""), AdminKeyRead::notReady());
}

TEST_F(WebHolderTest, AnAnswerAfterTheViewLoadedAnotherPageIsNotReady)
{
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    // With a key in the slot, an answer from the old page would be a key and not merely empty, so
    // a late answer let through would show.
    store("ab12cd34ef56gh78ij90kl12");
    std::optional<AdminKeyRead> answer;
    holder.readSlot(rig.origin(), "vorbelStudioKey", [&answer](AdminKeyRead r) { answer = r; });
    QUrl other = rig.page("/admin");
    // The same server under another host name is another origin to the engine.
    other.setHost("localhost");
    // The order matters: the read is already under way, and no events are processed before the new
    // load starts.
    holder.load(other); // before the engine answers
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, AdminKeyRead::notReady());
}

TEST_F(WebHolderTest, OpenChangesTheFragmentInPlaceOrLoads)
{
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    webrig::run(holder.ui(), "window.marker = 1");
    // Counted after the first load, so exactly one more request stands for one reload.
    const int requests = rig.studio.received("GET", "/admin").size();

    // A change of fragment alone sends no request to the server; the additional one counted below
    // comes from the page's own reload.
    holder.open(QUrl(rig.origin() + "/admin#trash"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().fragment() == "trash" && !holder.loading(); }));
    // The page reloaded itself at the new fragment.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.studio.received("GET", "/admin").size() == requests + 1; }));

    holder.open(QUrl(rig.origin() + "/card#a-b"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().path() == "/card" && !holder.loading(); }));
    EXPECT_EQ(holder.loaded(), QString()); // deep links are not the holder's own address
}

TEST_F(WebHolderTest, GoTakesTheWholeAddressInPlaceOrLoads)
{
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    const int requests = rig.studio.received("GET", "/admin").size();

    // Same page, any fragment (a hyphen too): the page takes it and reloads itself.
    holder.go(QUrl(rig.origin() + "/admin#event-12"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().fragment() == "event-12" && !holder.loading(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.studio.received("GET", "/admin").size() == requests + 1; }));

    // Another query is another page: loaded.
    holder.go(QUrl(rig.origin() + "/admin?tab=trash#top"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().query() == "tab=trash" && !holder.loading(); }));
    EXPECT_EQ(holder.ui().url().fragment(), "top");
    EXPECT_EQ(holder.loaded(), QString());
}

TEST_F(WebHolderTest, ClearTestKeyEmptiesTheSessionSlot)
{
    // No page yet: done at once.
    bool done = false;
    holder.clearTestKey([&done] { done = true; });
    EXPECT_TRUE(done);

    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    // The second entry shows that only the test key is removed and the rest of the session storage
    // stays.
    webrig::run(holder.ui(), "sessionStorage.setItem('vorbelTestKey', 'k'); sessionStorage.setItem('other', 'o')");
    done = false;
    holder.clearTestKey([&done] { done = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }));
    // The comparison is made in the script so that the answer is a definite true, which a script
    // without a result could not give.
    EXPECT_EQ(webrig::run(holder.ui(), "sessionStorage.getItem('vorbelTestKey') === null"), QVariant(true));
    EXPECT_EQ(webrig::run(holder.ui(), "sessionStorage.getItem('other')"), QVariant("o"));
}

// Every pair is asked both ways round, because the answer must not depend on which address is the
// current one. Port, path and query have to match exactly, and an empty query is not the same as
// x=1.
TEST(WebRoute, SameDocumentIgnoresOnlyTheFragmentAndLetterCaseOfSchemeAndHost)
{
    const QUrl base("https://Studio.example:8443/admin?x=1#a");
    const std::vector<std::tuple<const char*, QUrl, bool>> cases = {
        {"other fragment", QUrl("https://studio.example:8443/admin?x=1#b"), true},
        {"no fragment", QUrl("HTTPS://studio.EXAMPLE:8443/admin?x=1"), true},
        {"other scheme", QUrl("http://studio.example:8443/admin?x=1#a"), false},
        {"other port", QUrl("https://studio.example/admin?x=1#a"), false},
        {"path in other letter case", QUrl("https://studio.example:8443/Admin?x=1#a"), false},
        {"other query", QUrl("https://studio.example:8443/admin?x=2#a"), false},
        {"no query", QUrl("https://studio.example:8443/admin#a"), false},
        {"empty query", QUrl("https://studio.example:8443/admin?#a"), false},
        {"no host", QUrl("https:/admin?x=1#a"), false},
    };
    for (const auto& [name, other, same] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WebRoute::sameDocument(base, other), same);
        EXPECT_EQ(WebRoute::sameDocument(other, base), same);
    }
    EXPECT_TRUE(WebRoute::sameDocument(QUrl("/admin"), QUrl("/admin#x"))); // both without scheme and host
}

} // namespace
