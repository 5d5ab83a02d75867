// Reading the studio key's slot through the page on screen, against the
// fake studio's administrator page in a real web engine.
#include "ui/kit/WebHolder.h"

#include "core/Links.h"
#include "WebRig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

class WebHolderTest : public ::testing::Test {
protected:
    webrig::Rig rig;
    WebHolder holder{QString(), *rig.profile};

    AdminKeyRead read(const QString& origin, const QString& slot = "vorbelStudioKey")
    {
        std::optional<AdminKeyRead> answer;
        holder.readSlot(origin, slot, [&answer](AdminKeyRead r) { answer = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(AdminKeyRead::notReady());
    }
    void store(const QString& value)
    {
        webrig::run(holder.ui(), "localStorage.setItem('vorbelStudioKey', " + QString::fromUtf8(
                                     QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1) + ")");
    }
};

TEST_F(WebHolderTest, ReadSlotAnswersKeyNoneOrNotReady)
{
    holder.loadTracked(Links::adminLink(rig.origin()).value());
    EXPECT_EQ(holder.loaded(), rig.origin() + "/admin");
    // Still loading: at once, without a script.
    std::optional<AdminKeyRead> early;
    holder.readSlot(rig.origin(), "vorbelStudioKey", [&early](AdminKeyRead r) { early = r; });
    EXPECT_EQ(early, AdminKeyRead::notReady());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !holder.loading(); }));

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
    EXPECT_EQ(read("http://other.example"), AdminKeyRead::notReady());
    EXPECT_EQ(read(rig.origin(), "vorbel-StudioKey"), AdminKeyRead::notReady());
    EXPECT_EQ(read(rig.origin(), ""), AdminKeyRead::notReady());
}

TEST_F(WebHolderTest, AnAnswerAfterTheViewLoadedAnotherPageIsNotReady)
{
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    store("ab12cd34ef56gh78ij90kl12");
    std::optional<AdminKeyRead> answer;
    holder.readSlot(rig.origin(), "vorbelStudioKey", [&answer](AdminKeyRead r) { answer = r; });
    QUrl other = rig.page("/admin");
    other.setHost("localhost");
    holder.load(other); // before the engine answers
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, AdminKeyRead::notReady());
}

TEST_F(WebHolderTest, OpenChangesTheFragmentInPlaceOrLoads)
{
    ASSERT_TRUE(webrig::load(holder.ui(), rig.page("/admin")));
    webrig::run(holder.ui(), "window.marker = 1");
    const int requests = rig.studio.received("GET", "/admin").size();

    holder.open(QUrl(rig.origin() + "/admin#trash"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().fragment() == "trash" && !holder.loading(); }));
    // The page reloaded itself at the new fragment.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.studio.received("GET", "/admin").size() == requests + 1; }));

    holder.open(QUrl(rig.origin() + "/card#a-b"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return holder.ui().url().path() == "/card" && !holder.loading(); }));
    EXPECT_EQ(holder.loaded(), QString()); // deep links are not the holder's own address
}

} // namespace
