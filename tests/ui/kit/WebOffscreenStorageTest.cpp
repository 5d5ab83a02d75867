// The hidden storage view against pages of the fake studio's origin in a
// real web engine: reads, writes, script answers and origin changes.
#include "ui/kit/WebOffscreenStorage.h"

#include "WebRig.h"

#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

using testsupport::await;

// Page loads and script answers are awaited as events: the storage's own
// time limit is set far beyond what a busy machine needs, so only the test
// of the limit itself meets it.
constexpr std::chrono::minutes kNoLimit{10};

class OffscreenStorageTest : public ::testing::Test {
protected:
    webrig::Rig rig;
    OffscreenStorage storage{*rig.profile, nullptr, kNoLimit};
};

TEST_F(OffscreenStorageTest, GetAndSetReachTheOriginsStorage)
{
    EXPECT_EQ(await(storage.get(rig.origin(), "vorbelStudioKey")), QString());
    EXPECT_EQ(await(storage.run(rig.origin(), "localStorage.setItem('vorbelStudioKey', 'k1'); 'ok'")), QString("ok"));
    EXPECT_EQ(await(storage.get(rig.origin(), "vorbel Studio-Key!")), QString("k1"));

    // The studio's own page on the same profile sees the same storage.
    QWebEnginePage page(rig.profile.get());
    ASSERT_TRUE(webrig::load(page, rig.page("/admin")));
    EXPECT_EQ(webrig::run(page, "localStorage.getItem('vorbelStudioKey')").toString(), "k1");
    webrig::run(page, "localStorage.setItem('vorbelStudioKey', 'k2')");
    EXPECT_EQ(await(storage.get(rig.origin(), "vorbelStudioKey")), QString("k2"));

    // Another origin has its own storage.
    QString other = rig.origin();
    other.replace("127.0.0.1", "localhost");
    EXPECT_EQ(await(storage.get(other, "vorbelStudioKey")), QString());
}

TEST_F(OffscreenStorageTest, ScriptAnswers)
{
    const std::vector<std::tuple<const char*, QString, std::optional<QString>>> cases = {
        {"text", "'ok'", "ok"},
        {"a number", "42", ""},
        {"null", "null", ""},
        {"no value", "undefined", ""},
        {"an error", "throw new Error('x')", std::nullopt},
        {"a syntax error", "'", std::nullopt},
    };
    for (const auto& [name, js, expected] : cases)
        EXPECT_EQ(await(storage.run(rig.origin(), js)), expected) << name;
}

TEST_F(OffscreenStorageTest, PagesAreLoadedOnceAndOnlyForAddresses)
{
    EXPECT_FALSE(await(storage.ensure("not an origin")));
    // Two calls before the page is ready share one load.
    QFuture<std::optional<QString>> a = storage.run(rig.origin(), "'a'");
    QFuture<std::optional<QString>> b = storage.run(rig.origin(), "'b'");
    EXPECT_EQ(await(a), QString("a"));
    EXPECT_EQ(await(b), QString("b"));
    EXPECT_TRUE(storage.ensure(rig.origin()).isFinished()); // ready: answered at once
}

TEST_F(OffscreenStorageTest, AnswerForAnOriginReplacedMeanwhileIsDropped)
{
    ASSERT_TRUE(await(storage.ensure(rig.origin())));
    // The script answers late; meanwhile the page is loaded for another origin.
    QFuture<std::optional<QString>> late = storage.run(
        rig.origin(), "var t = Date.now() + 300; while (Date.now() < t) {} localStorage.getItem('x') || 'here'");
    QString other = rig.origin();
    other.replace("127.0.0.1", "localhost");
    QFuture<bool> switching = storage.ensure(other);
    EXPECT_EQ(await(late), std::nullopt);
    await(switching);
}

TEST_F(OffscreenStorageTest, NoAnswerInTimeIsNone)
{
    OffscreenStorage quick(*rig.profile, nullptr, std::chrono::milliseconds(500));
    // The page load is the event waited for: each ensure gives up after the
    // short limit, but the load goes on and a later call finds it done.
    ASSERT_TRUE(testsupport::waitUntil([&] { return await(quick.ensure(rig.origin())); }, std::chrono::minutes(5)));
    // A script that runs far past the limit: its answer would come long after.
    EXPECT_EQ(await(quick.run(rig.origin(), "var t = Date.now() + 20000; while (Date.now() < t) {} 'late'")),
              std::nullopt);
}

} // namespace
