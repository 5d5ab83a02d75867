// Joining and leaving the studio: the typed key checked with the fake studio
// before it is stored, the messages under the key field, the agreement, the
// end of set-up and logout.
#include "WebRuntimeFixture.h"

#include "core/LoginItem.h"
#include "web/PDPA.h"
#include "web/StudioNotifications.h"

#include <QSignalSpy>

namespace {

// Well-formed, so it passes the format check and the refusal comes from the web.
const QString kWrongKey = QStringLiteral("wrongkey0000000000000001");

// One round of the key check. An empty code means that the submission succeeds; raw is compared
// only where it is set, so a failure may leave it empty. The functions take the fake studio
// because its keys are known only at run time.
struct SubmitCase {
    const char* name;
    std::function<QString(const FakeStudio&)> text;
    std::function<void(FakeStudio&)> arrange; // how the web answers
    std::optional<QString> raw;               // the failure's marker; nothing: success
    std::optional<ApiCode> code;
    bool stored;                              // the key reached the studio page's storage
    bool codeOK;
    std::optional<UploaderState> netIssue;
    WebGeneration generation;
};

} // namespace

TEST_F(WebRuntimeTest, SubmittedKeyIsCheckedWithTheWebBeforeItIsStored)
{
    const auto none = [](FakeStudio&) {};
    // The key is stored on success and also where the web could give no verdict: an old web or no
    // network. A current web's refusal, an administrator's key and too many tries leave the
    // storage empty. Text around a key is stripped and capitals are lowered, but two keys in one
    // text are a format failure, as neither can be preferred.
    const std::vector<SubmitCase> cases = {
        {"studio key", [](const FakeStudio& s) { return s.studioKey; }, none, {}, {}, true, true, {},
         WebGeneration::new_},
        {"key pasted inside a sentence",
         [](const FakeStudio& s) { return QStringLiteral("รหัสของคุณคือ ") + s.studioKey.toUpper() + QStringLiteral(" ค่ะ"); },
         none, {}, {}, true, true, {}, WebGeneration::new_},
        {"two keys in one text", [](const FakeStudio& s) { return s.studioKey + QStringLiteral(" ") + kWrongKey; }, none,
         QStringLiteral("format"), ApiCode::unauthorized, false, false, {}, WebGeneration::unknown},
        {"administrator's key", [](const FakeStudio& s) { return s.ownerKey; }, none, QStringLiteral("owner"),
         ApiCode::forbidden, false, false, {}, WebGeneration::unknown},
        {"refused by a current web", [](const FakeStudio&) { return kWrongKey; }, none, {}, ApiCode::unauthorized,
         false, false, {}, WebGeneration::new_},
        {"refused by an old web", [](const FakeStudio&) { return kWrongKey; },
         [](FakeStudio& s) { s.newWeb = false; }, {}, ApiCode::unauthorized, true, false, {}, WebGeneration::old},
        {"old web without a studio read", [](const FakeStudio& s) { return s.studioKey; },
         [](FakeStudio& s) { s.script("GET", "me", FakeStudio::error(404, "not_found")); }, QStringLiteral("old_web"),
         ApiCode::not_found, true, false, {}, WebGeneration::old},
        {"no network", [](const FakeStudio& s) { return s.studioKey; },
         [](FakeStudio& s) { s.script("GET", "me", FakeHttpReply::dropped(), -1); }, {}, ApiCode::offline, true, false,
         UploaderState::offline, WebGeneration::unknown},
        {"too many tries", [](const FakeStudio& s) { return s.studioKey; },
         [](FakeStudio& s) { s.script("GET", "me", FakeStudio::error(429, "too_many")); }, {}, ApiCode::too_many, false,
         false, {}, WebGeneration::unknown},
    };
    for (const SubmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage, settings and the fake studio outlive each runtime, so what an earlier case left
        // behind is cleared before the next one is built.
        removeKey();
        settings.remove(QStringLiteral("studioInfo"));
        studio.newWeb = true;
        studio.clearScripts();
        make();
        // Comes after clearScripts(), which would otherwise wipe the case's replies.
        c.arrange(studio);
        // Counts notices of any name, so a case that stores nothing must post none at all.
        QSignalSpy keyChanged(&runtime->notices(), &StudioNotifications::posted);
        QSignalSpy setup(runtime.get(), &WebRuntime::setupChanged);

        const ApiResult<StudioInfo> result = testsupport::await(runtime->submitCode(c.text(studio)));

        EXPECT_EQ(result.ok(), !c.code.has_value());
        if (result.ok()) {
            EXPECT_EQ(result.value(), runtime->studio());
        } else {
            EXPECT_EQ(result.error().code, *c.code);
            if (c.raw)
                EXPECT_EQ(result.error().raw, *c.raw);
        }
        // Read straight from the storage rather than through the runtime, which shows what really
        // reached the page's slot.
        const QString stored = storage.value(origin(), StudioKeyStore::slot);
        EXPECT_EQ(!stored.isEmpty(), c.stored);
        // Compares with the bare keys, so the key pasted in capitals inside a sentence must have
        // been reduced to its plain form.
        if (c.stored)
            EXPECT_TRUE(stored == studio.studioKey || stored == kWrongKey) << stored.toStdString();
        EXPECT_EQ(keyChanged.count() > 0, c.stored);
        EXPECT_EQ(runtime->codeOK(), c.codeOK);
        EXPECT_EQ(runtime->netIssue(), c.netIssue);
        EXPECT_EQ(runtime->webGeneration(), c.generation);
        // An empty raw also differs from "format", so the signal is checked in all cases but that
        // one.
        if (c.raw != QStringLiteral("format"))
            EXPECT_EQ(setup.count(), 1);
        // make() in the next round replaces the engine, so the runtime that refers to it has to be
        // gone by then.
        runtime.reset();
        engine.reset();
    }
}

TEST_F(WebRuntimeTest, KeyRefusedByAnOldWebClosesTheGateUntilTheWebIsUpdated)
{
    removeKey();
    // An old web's refusal proves nothing about the key, so the uploader waits for the web instead
    // of reporting a bad key.
    studio.newWeb = false;
    make();
    testsupport::await(runtime->submitCode(kWrongKey));
    EXPECT_EQ(testsupport::await(runtime->uploader().snapshot()).state, UploaderState::webNotReady);
}

TEST_F(WebRuntimeTest, TooManyTriesHoldBackTheStudioReadsForTenMinutes)
{
    make();
    studio.script("GET", "me", FakeStudio::error(429, "too_many"));
    testsupport::await(runtime->submitCode(studio.studioKey));
    // The read is marked as wanted, so only the hold after the 429 can keep it from being due.
    StudioReadDue wanted;
    wanted.wanted = true;
    // The hold counts from the fixture's clock, which stands still during the submission: one
    // second short of 600 is refused, one second past it is allowed.
    EXPECT_FALSE(runtime->studioReads().due(now.addSecs(599), wanted));
    EXPECT_TRUE(runtime->studioReads().due(now.addSecs(601), wanted));
}

TEST_F(WebRuntimeTest, KeyThatCannotBeWrittenLeavesEverythingAsItWas)
{
    make();
    // A first full step gets the key accepted, so there is a good state for the failed save to
    // leave untouched.
    tick();
    ASSERT_TRUE(runtime->codeOK());
    // The key can no longer be written through the hidden page, and the submission fails with the
    // "save" marker.
    storage.hiddenLoads = false;
    const ApiResult<StudioInfo> unsaved = testsupport::await(runtime->submitCode(studio.studioKey));
    ASSERT_FALSE(unsaved.ok());
    EXPECT_EQ(unsaved.error().raw, QStringLiteral("save"));
    EXPECT_EQ(storage.value(origin(), StudioKeyStore::slot), studio.studioKey);
    EXPECT_TRUE(runtime->codeOK());
    // A failed save says nothing about the key itself, so it must not be marked as bad.
    EXPECT_FALSE(runtime->badKey());
}

TEST(WebRuntimeKeyMessages, EachFailureHasItsThaiText)
{
    const QString notUpdated = QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมินอัปเดตเว็บก่อน แล้วลองใหม่");
    const QString format = QStringLiteral("รหัสต้องเป็นตัวอักษร a–z และตัวเลข 24 ตัว — ตรวจรหัสจากแอดมินอีกครั้ง");
    // Built by hand without a marker, so the message has to come from the code and the web's
    // generation.
    ApiError refused;
    refused.status = 401;
    refused.code = ApiCode::unauthorized;
    ApiError offline;
    offline.code = ApiCode::offline;
    // The marker and the generation decide before the error's own text. An old web turns both a
    // refusal and a format failure into the not-updated message, and the "old_web" marker gives it
    // even with a new generation. An error without a special case falls back to its thai() text,
    // as offline does.
    const struct {
        ApiError error;
        WebGeneration generation;
        QString message;
    } cases[] = {
        {ApiError::local(ApiCode::not_found, "old_web", 404), WebGeneration::new_, notUpdated},
        {refused, WebGeneration::old, notUpdated},
        {refused, WebGeneration::new_, refused.thai()},
        {ApiError::local(ApiCode::unauthorized, "format"), WebGeneration::new_, format},
        // A format failure on an old web reads as the web not being ready.
        {ApiError::local(ApiCode::unauthorized, "format"), WebGeneration::old, notUpdated},
        {ApiError::local(ApiCode::forbidden, "owner", 200), WebGeneration::new_,
         QStringLiteral("รหัสนี้เป็นรหัสแอดมิน — ใส่รหัสเชิญของสตูดิโอ")},
        {ApiError::local(ApiCode::unexpected, "save"), WebGeneration::new_,
         QStringLiteral("บันทึกรหัสไม่ได้ — ต่อเน็ตแล้วลองใหม่")},
        {offline, WebGeneration::unknown, offline.thai()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebRuntime::submitMessage(c.error, c.generation), c.message) << c.error.raw.toStdString();
}

TEST_F(WebRuntimeTest, AcceptedAgreementAsksForAStudioReadOnlyWhenTheWebWantsThisVersion)
{
    // The first round has the web asking for another version than the app's, the second for the
    // app's own.
    for (const QString& wanted : {QStringLiteral("2025-01a"), PDPA::appVersion()}) {
        SCOPED_TRACE(wanted.toStdString());
        // The acceptance saved in the first round would otherwise still stand in the second.
        settings.remove(QStringLiteral("pdpaLocalVersion"));
        studio.studio.insert(QStringLiteral("pdpaRequired"), true);
        studio.studio.insert(QStringLiteral("pdpaCurrent"), wanted);
        studio.acceptedVersions.clear();
        make();
        tick();
        // The tick has already read the studio record, so later reads are counted from here.
        const int reads = requests("GET", "me");
        QSignalSpy setup(runtime.get(), &WebRuntime::setupChanged);

        runtime->acceptAgreement();

        // The acceptance is saved locally in both rounds, even when the web wants another version.
        EXPECT_EQ(settings.string(QStringLiteral("pdpaLocalVersion")), PDPA::appVersion());
        EXPECT_EQ(settings.date(QStringLiteral("pdpaLocalAt")), now);
        EXPECT_EQ(setup.count(), 1);
        const bool handed = wanted == PDPA::appVersion();
        if (handed)
            ASSERT_TRUE(testsupport::waitUntil([&] { return !studio.acceptedVersions.isEmpty(); }));
        // Leaves time for a read or a post that should not happen, so the exact counts below would
        // catch it.
        testsupport::processEvents(std::chrono::milliseconds(100));
        // Handing over the acceptance causes one more read of the record; in the other round
        // nothing is sent and nothing is read.
        EXPECT_EQ(requests("GET", "me"), reads + (handed ? 1 : 0));
        EXPECT_EQ(studio.acceptedVersions, handed ? QStringList{PDPA::appVersion()} : QStringList{});
        runtime.reset();
        engine.reset();
    }
}

TEST_F(WebRuntimeTest, FinishedSetUpTurnsStartAtLoginOnOnlyOnce)
{
    // Lies inside the temporary home, so the start-up entry of the machine running the test is not
    // touched.
    const QString config = home.path() + QStringLiteral("/.config");
    const LoginItem item(config, QStringLiteral("/usr/bin/vorbel-vi-vadi"));
    // The runtime gets a copy of item, yet both see the same state because it is kept under the
    // config folder.
    make([&](WebRuntimeEnv& e) { e.loginItem = item; });
    runtime->finishOnboarding();
    EXPECT_TRUE(settings.boolean(QStringLiteral("onboardingDone")));
    EXPECT_TRUE(item.isOn());
    EXPECT_EQ(engine->log().filter(QStringLiteral("+ ตั้งให้เปิดแอพเองเมื่อเปิดเครื่องแล้ว (ปิดได้ในหน้า ตั้งค่า)")).size(), 1);

    // The user turns it off; finishing set-up again leaves it off.
    ASSERT_TRUE(item.set(false));
    // The first call has already set onboardingDone, so this one must respect the user's choice.
    runtime->finishOnboarding();
    EXPECT_FALSE(item.isOn());
    // Still the one line from the first call, so the second logged nothing about it.
    EXPECT_EQ(engine->log().filter(QStringLiteral("ตั้งให้เปิดแอพเอง")).size(), 1);
}

TEST_F(WebRuntimeTest, LogoutWithoutAStudioStillAnnouncesTheKeyChange)
{
    // No key and no tick before the logout, so the runtime has no studio to lose.
    removeKey();
    make();
    settings.setValue(QStringLiteral("onboardingDone"), true);
    QSignalSpy studioChanged(runtime.get(), &WebRuntime::studioChanged);
    QSignalSpy posted(&runtime->notices(), &StudioNotifications::posted);
    testsupport::await(runtime->logout());
    // There was no studio before or after, so this signal stays silent while the key notice below
    // still goes out.
    EXPECT_EQ(studioChanged.count(), 0);
    QStringList names;
    // The first argument of the signal is the notice's name.
    for (const QList<QVariant>& p : posted)
        names.append(p.first().toString());
    EXPECT_EQ(names.filter(StudioNotifications::vorbelKeyChanged).size(), 1);
    EXPECT_EQ(names.filter(StudioNotifications::vorbelStudioChanged).size(), 0);
    // Logout removes the mark altogether, so set-up counts as unfinished again.
    EXPECT_FALSE(settings.contains(QStringLiteral("onboardingDone")));
    EXPECT_EQ(testsupport::await(runtime->uploader().snapshot()).state, UploaderState::noKey);
}
