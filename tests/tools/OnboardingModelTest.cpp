// The first-run set-up over a web runtime, its set-up progress and a fake
// studio: the steps, the key check, the gate's rule and the mends (a finished
// set-up stays finished, logout forgets the studio, a new agreement is read
// again to its end).
#include "tools/OnboardingModel.h"

#include "tools/PluginInstaller.h"
#include "tools/OnboardingSnapshot.h"
#include "tools/RuntimeTools.h"
#include "web/PDPA.h"

#include "WebRuntimeFixture.h"

namespace {

// Puts the real set-up progress and the model on top of the runtime that the base fixture makes. A
// test arranges its settings, key and folders first and then calls makeModel(), so the model
// starts from them.
class OnboardingModelTest : public WebRuntimeTest {
protected:
    std::unique_ptr<RuntimeTools> tools;
    std::unique_ptr<OnboardingModel> model;

    // The model was built on the set-up inside the tools, so it goes first. Both go before the
    // base class takes down the runtime and engine they refer to.
    ~OnboardingModelTest() override
    {
        model.reset();
        tools.reset();
    }

    void makeModel()
    {
        make();
        // Fixed answers replace questions to the machine: on mains power, no battery, login item
        // unknown, and 100 << 30 bytes free, which is 100 GiB. The results then do not depend on
        // where the tests run.
        RuntimeToolsEnv e;
        e.onAC = [] { return std::optional<bool>(true); };
        e.hasBattery = [] { return false; };
        e.loginItem = [] { return std::optional<bool>(); };
        e.freeBytes = [](const QString&) { return std::optional<qint64>(100LL << 30); };
        tools = std::make_unique<RuntimeTools>(*runtime, *engine, nullptr, e);
        model = std::make_unique<OnboardingModel>(*runtime, tools->setup(), home.paths());
        // Started last, so the model already exists when the tools begin to work.
        tools->start();
    }

    const OnboardingState& state() const { return model->state(); }

    // Gives false when the condition has not come true within 20 seconds. Callers assert the
    // result, because their next lines read what was waited for.
    bool waitFor(const std::function<bool()>& done) { return testsupport::waitUntil(done, std::chrono::seconds(20)); }
};

} // namespace

TEST(OnboardingRules, FirstUnfinishedStep)
{
    // The four flags are the agreement, the plug-in, the folders and the key, in that order. The
    // plug-in and the folders share step 2, and step 4 means that nothing is left to do.
    const struct {
        OnboardingProgress progress;
        int step;
    } cases[] = {
        {{false, true, true, true}, 1},
        {{true, false, true, true}, 2},
        {{true, true, false, true}, 2},
        {{true, true, true, false}, 3},
        {{true, true, true, true}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnboardingModel::stepFor(c.progress), c.step);
    // A build without a plug-in asks only for the folders.
    EXPECT_EQ(OnboardingModel::stepFor(OnboardingModel::counted({true, false, true, false}, false)), 3);
    // The same progress with a plug-in carried: the missing plug-in now counts and holds the
    // set-up on step 2, where counted() above had marked it as done.
    EXPECT_EQ(OnboardingModel::stepFor(OnboardingModel::counted({true, false, true, false}, true)), 2);
}

TEST(OnboardingRules, KeyMessages)
{
    const QString notUpdated = QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมินอัปเดตเว็บก่อน แล้วลองใหม่");
    ApiError refused;
    refused.status = 401;
    refused.code = ApiCode::unauthorized;
    ApiError missing;
    missing.status = 405;
    missing.code = ApiCode::method_not_allowed;
    // On an old web both 401 and 405 are read as a web not yet updated; on a new one each keeps
    // its own text. An unknown generation is not taken for an old one. The admin-key error keeps
    // its own text even on an old web.
    const struct {
        ApiError error;
        WebGeneration generation;
        QString message;
    } cases[] = {
        {refused, WebGeneration::old, notUpdated},
        {refused, WebGeneration::new_, refused.thai()},
        {refused, WebGeneration::unknown, refused.thai()},
        {missing, WebGeneration::old, notUpdated},
        {missing, WebGeneration::new_, missing.thai()},
        {ApiError::local(ApiCode::forbidden, "owner", 200), WebGeneration::old,
         QStringLiteral("รหัสนี้เป็นรหัสแอดมิน — ใส่รหัสเชิญของสตูดิโอ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnboardingModel::message(c.error, c.generation), c.message);

    // A studio that could not be reached: the address tried is named; a
    // studio's own refusal stays as it is.
    const QUrl tried(QStringLiteral("http://127.0.0.1:8787"));
    const ApiError offline = ApiError::local(ApiCode::offline, QStringLiteral("offline"));
    EXPECT_EQ(OnboardingModel::message(offline, WebGeneration::new_, tried),
              QStringLiteral("ต่ออินเทอร์เน็ตไม่ได้ — รูปรอในเครื่อง\nที่อยู่เว็บสตูดิโอที่ลองต่อ: http://127.0.0.1:8787"));
    // With no address given, the second line is left out and the plain offline text remains.
    EXPECT_EQ(OnboardingModel::message(offline, WebGeneration::new_), offline.thai());
    EXPECT_EQ(OnboardingModel::message(refused, WebGeneration::new_, tried), refused.thai());
}

TEST_F(OnboardingModelTest, NewInstallationWalksThroughTheStepsToAConfirmedKey)
{
    // The key goes before the runtime is made, so the set-up starts without one.
    removeKey();
    makeModel();
    // Without a plug-in folder the build carries none, known from the start.
    EXPECT_FALSE(model->pluginCarried());
    EXPECT_TRUE(state().showing());
    // While the steps show, the overview and web pages are held back, but the manual can still be
    // opened.
    EXPECT_TRUE(model->holds(Tab::overview));
    EXPECT_TRUE(model->holds(Tab::web));
    EXPECT_FALSE(model->holds(Tab::manual));
    ASSERT_TRUE(waitFor([&] { return state().progressKnown; }));
    EXPECT_EQ(state().step, 1);
    EXPECT_EQ(model->termsURL(), QUrl(origin() + "/terms"));

    // The agreement is accepted only once read to its end.
    model->accept();
    EXPECT_FALSE(settings.contains("pdpaLocalVersion"));
    model->setScrolledToEnd();
    model->accept();
    EXPECT_EQ(settings.string("pdpaLocalVersion"), PDPA::appVersion());
    // Compared exactly, so the time of acceptance has to come from the fixture's clock and not
    // from the system's.
    EXPECT_EQ(state().acceptedAt, now);
    EXPECT_EQ(state().step, 2);

    // This build carries no plug-in: the folders are made and are all step 2 asks for.
    model->install();
    // The flag is set before install() returns, while the folders are made afterwards. Without
    // that, the wait below could end before the work had begun.
    EXPECT_TRUE(state().installing);
    ASSERT_TRUE(waitFor([&] { return !state().installing && state().progress.foldersReady; }));
    EXPECT_EQ(state().pluginResult, PluginInstallResult::notBundled());
    EXPECT_TRUE(QFileInfo(home.paths().ftpIn()).isDir());
    model->next();
    EXPECT_EQ(state().step, 3);

    // A text that holds no key is refused here; nothing reaches the web.
    const int reads = requests("GET", "me");
    // One character short of the 24 that the message asks for, so this is the closest draft that
    // must still be refused.
    model->setCodeDraft(studio.studioKey.left(23));
    model->submit();
    // Read without a wait: the refusal is there as soon as submit() returns.
    EXPECT_EQ(state().error, QStringLiteral("รหัสเชิญเป็นตัวอักษรภาษาอังกฤษ + ตัวเลข 24 ตัว — ก๊อปจาก LINE มาวางใหม่ทั้งรหัส"));
    EXPECT_EQ(requests("GET", "me"), reads);

    // A refused key keeps the draft for correction.
    model->setCodeDraft(QStringLiteral("wrongkey0000000000000001"));
    // This draft has 24 characters and passes the local check, so the refusal comes from the
    // studio.
    model->submit();
    ASSERT_TRUE(waitFor([&] { return !state().busy; }));
    ApiError refused;
    refused.status = 401;
    refused.code = ApiCode::unauthorized;
    EXPECT_EQ(state().error, refused.thai());
    EXPECT_EQ(state().codeDraft, QStringLiteral("wrongkey0000000000000001"));

    // Pressed twice: one check.
    model->setCodeDraft(studio.studioKey.toUpper());
    // Counted after the refused attempt, so that its request is left out. The draft above is in
    // upper case and must still be accepted.
    const int before = requests("GET", "me");
    model->submit();
    model->submit();
    EXPECT_TRUE(state().busy);
    ASSERT_TRUE(waitFor([&] { return !state().busy; }));
    EXPECT_EQ(requests("GET", "me"), before + 1);
    EXPECT_FALSE(state().error.has_value());
    EXPECT_EQ(state().step, 4);
    ASSERT_TRUE(state().studio.has_value());
    // An accepted key is cleared from the draft, unlike the refused one above.
    EXPECT_TRUE(state().codeDraft.isEmpty());
    EXPECT_TRUE(state().showing()); // until start is pressed
    // The key check itself moves the model to step 4. The set-up's progress may follow later, so
    // it is waited for before complete() is read.
    ASSERT_TRUE(waitFor([&] { return tools->setup().onboarding().codeOK; }));
    EXPECT_TRUE(state().progress.complete());

    model->start();
    EXPECT_FALSE(state().showing());
    EXPECT_FALSE(model->holds(Tab::overview));
    // This stored flag is what lets the next run show its pages at once, as the next test relies
    // on.
    EXPECT_TRUE(settings.boolean("onboardingDone"));
}

TEST_F(OnboardingModelTest, FinishedSetUpStaysFinishedWhileTheFactsAreReadAgain)
{
    // The finished flag, the agreement and the folders are all in place before makeModel(), and
    // the fixture's key is left alone. No step is therefore unfinished once the facts are read.
    settings.setValue("onboardingDone", true);
    settings.setValue("pdpaLocalVersion", PDPA::appVersion());
    PluginInstaller::createFolders(home.paths());
    makeModel();
    // Nothing is known yet: the pages show at once.
    EXPECT_FALSE(state().progressKnown);
    EXPECT_FALSE(state().showing());
    EXPECT_FALSE(model->holds(Tab::overview));
    tick();
    ASSERT_TRUE(waitFor([&] { return state().progressKnown && runtime->codeOK(); }));

    // Asked again now that the facts are known: their arrival must not bring the steps back.
    EXPECT_FALSE(state().showing());

    // A key refused later brings the steps back, on the key step.
    storeKey(QStringLiteral("wrongkey0000000000000001"));
    // The stored key was changed under a runtime that had already accepted the old one. The
    // remembered key is dropped, a new studio read is asked for and the clock moves on 60 seconds,
    // so that the next tick checks the new key.
    runtime->keyStore().forgetMemory();
    runtime->wantStudioRead();
    now = now.addSecs(60);
    tick();
    ASSERT_TRUE(waitFor([&] { return !state().progress.codeOK; }));
    // Having finished once does not hide a refused key. The agreement and folders still stand, so
    // the first unfinished step is 3.
    EXPECT_TRUE(state().showing());
    EXPECT_EQ(state().step, 3);
}

TEST_F(OnboardingModelTest, LogoutForgetsTheStudioAndANewAgreementIsReadAgain)
{
    settings.setValue("pdpaLocalVersion", PDPA::appVersion());
    makeModel();
    tick();
    ASSERT_TRUE(waitFor([&] { return state().studio.has_value(); }));
    // Set here so that the check after the agreement is reopened has a true flag to see cleared.
    model->setScrolledToEnd();

    testsupport::await(runtime->logout());
    // No wait here: the studio must be gone by the time the logout has completed.
    EXPECT_FALSE(state().studio.has_value());

    // The studio asks for a new agreement: the old reading does not count.
    tools->setup().reopenAgreement();
    ASSERT_TRUE(waitFor([&] { return !state().progress.agreementAccepted; }));
    EXPECT_FALSE(state().agreementScrolledToEnd);
    EXPECT_EQ(state().step, 1);
    model->accept();
    // The stored version was there at the start, so its absence shows two things: reopening
    // removed it, and accept() without a new reading did not write it back.
    EXPECT_FALSE(settings.contains("pdpaLocalVersion"));
}

TEST_F(OnboardingModelTest, StepsMoveByHandWithinTheirBounds)
{
    removeKey();
    settings.setValue("pdpaLocalVersion", PDPA::appVersion());
    makeModel();
    ASSERT_TRUE(waitFor([&] { return state().progressKnown && state().progress.agreementAccepted; }));
    EXPECT_EQ(state().step, 2);
    // Targets are held between 1 and 4: 0 becomes 1 and 9 becomes 4. Step 3 can be reached
    // although the folders of step 2 are not made. It comes last so that the sync below starts
    // from a step that is too far ahead.
    for (const auto& [go, step] : std::vector<std::pair<int, int>>{{0, 1}, {9, 4}, {3, 3}}) {
        model->goTo(go);
        EXPECT_EQ(state().step, step);
    }
    // A step ahead of the progress falls back to the first unfinished one.
    model->sync(tools->setup().onboarding());
    EXPECT_EQ(state().step, 2);
    model->goTo(1);
    model->next(); // the first unfinished step
    EXPECT_EQ(state().step, 2);
    model->next(); // then one on, done or not
    EXPECT_EQ(state().step, 3);
    model->next();
    model->next();
    // From step 3 the first call reaches 4 and the second stays there.
    EXPECT_EQ(state().step, 4);
}

TEST(OnboardingScreenTexts, AgreementLineBeforeAndAfterAcceptance)
{
    // A fixed time keeps the expected text stable: one hour before 15:00 is shown as today 14:00.
    const QDateTime now(QDate(2026, 10, 14), QTime(15, 0));
    StudioInfo changed;
    changed.pdpaRequired = true;
    changed.pdpaCurrent = QStringLiteral("2027-01a");
    StudioInfo same = changed;
    // The accepted version now equals the current one, so the notice of a new agreement gives way
    // to the usual text, even though pdpaRequired is still set.
    same.pdpaVersion = QStringLiteral("2027-01a");
    StudioInfo unlimited;
    // Zero days means that photos are kept without limit, and the line says so instead of showing
    // a number.
    unlimited.limits.retentionDays = 0;
    const QString readToEnd = QStringLiteral("อ่านให้จบ (เลื่อนลงจนสุด) แล้วกด ยอมรับ · ฉบับเต็มอยู่ที่ /terms");
    // On step 1 the line asks for a reading, and names the new version if the studio's differs
    // from the accepted one. On later steps it confirms the acceptance, with the time left out
    // when none is known.
    const struct {
        int step;
        std::optional<StudioInfo> studio;
        std::optional<QDateTime> acceptedAt;
        QString text;
    } cases[] = {
        {1, std::nullopt, std::nullopt, readToEnd},
        {1, changed, std::nullopt, QStringLiteral("แอดมินปรับข้อตกลงเป็นฉบับ 2027-01a — อ่านแล้วกด ยอมรับ อีกครั้ง")},
        {1, same, std::nullopt, readToEnd},
        {2, std::nullopt, now.addSecs(-3600),
         QStringLiteral("ยอมรับแล้ว วันนี้ 14:00 · ฉบับ ") + PDPA::appVersion() + QStringLiteral(" · ห้ามส่งรหัสต่อ")},
        {4, unlimited, std::nullopt,
         QStringLiteral("ยอมรับแล้ว · ฉบับ ") + PDPA::appVersion() + QStringLiteral(" · รูปเก็บ ไม่จำกัด · ห้ามส่งรหัสต่อ")},
    };
    for (const auto& c : cases) {
        OnboardingState state;
        state.step = c.step;
        state.studio = c.studio;
        state.acceptedAt = c.acceptedAt;
        EXPECT_EQ(OnboardingSnapshot::agreementDetailOf(state, now), c.text);
    }
}

TEST(OnboardingScreenTexts, PluginStepShowsWhatTheInstallDid)
{
    using Result = PluginInstallResult;
    // A plain success is shown on step 2 and gone on step 3. An update stays on step 3, since
    // Lightroom Classic still has to be reopened, and a failure stays even on step 4. The version
    // in the detail comes from the result, so a failure or no result leaves it out.
    const struct {
        int step;
        std::optional<Result> result;
        std::optional<QString> line; // shown on this step
        QString detail;              // with the plug-in and folders ready
    } cases[] = {
        {2, Result::installed("2.4"), QStringLiteral("ติดตั้งปลั๊กอินแล้ว (เวอร์ชัน 2.4)"), QStringLiteral("ติดตั้งแล้ว (เวอร์ชัน 2.4)")},
        {3, Result::installed("2.4"), std::nullopt, QStringLiteral("ติดตั้งแล้ว (เวอร์ชัน 2.4)")},
        {3, Result::updated("2.3", "2.4"),
         QStringLiteral("อัปเดตปลั๊กอินแล้ว 2.3 → 2.4 — ปิด-เปิด Lightroom Classic 1 ครั้ง"), QStringLiteral("ติดตั้งแล้ว (เวอร์ชัน 2.4)")},
        {4, Result::failed("ไม่มีสิทธิ์เขียน"), QStringLiteral("ติดตั้งไม่สำเร็จ: ไม่มีสิทธิ์เขียน"), QStringLiteral("ติดตั้งแล้ว")},
        {2, std::nullopt, std::nullopt, QStringLiteral("ติดตั้งแล้ว")},
    };
    const AppPaths paths = AppPaths::underHome("/home/p");
    for (const auto& c : cases) {
        OnboardingState state;
        state.step = c.step;
        state.progress = {true, true, true, false};
        state.pluginResult = c.result;
        // The two flags say, in this order, that Lightroom Classic is missing and that the build
        // carries a plug-in.
        const OnboardingSnapshot s = OnboardingSnapshot::of(state, paths, false, true, std::nullopt, QDateTime::currentDateTime());
        EXPECT_EQ(s.resultLine ? std::optional(s.resultLine->text) : std::nullopt, c.line);
        // The folder text is part of the compared start, so a detail that shows a version cannot
        // pass for one without.
        EXPECT_TRUE(s.pluginDetail.startsWith(c.detail + QStringLiteral(" · สร้างโฟลเดอร์ให้แล้ว"))) << s.pluginDetail.toStdString();
        EXPECT_TRUE(s.pluginOpen);
        EXPECT_EQ(s.folders.size(), 3);
        EXPECT_EQ(s.folders.first().shown, QStringLiteral("~/Pictures/FTP_IN"));
        EXPECT_EQ(s.modules.has_value(), c.step == 2);
        EXPECT_FALSE(s.installButton);
    }
}

// A build that carries no plug-in asks for the photo folders only: no word
// of the plug-in, of Lightroom or of its modules folder in the step.
TEST(OnboardingScreenTexts, FoldersOnlyWithoutACarriedPlugin)
{
    using Result = PluginInstallResult;
    const QString failed = QStringLiteral("สร้างโฟลเดอร์ /home/p/Pictures/Tether_IN ไม่ได้ — เช็คว่าดิสก์ไม่เต็ม แล้วกด สร้างโฟลเดอร์รูป อีกครั้ง");
    // The detail follows the folders and not the running work, so "before" and "making" expect the
    // same text and differ in the button's label. A notBundled result is no failure here and gives
    // no result line.
    const struct {
        const char* name;
        int step;
        bool ready;
        bool installing;
        std::optional<Result> result;
        QString detail;
        std::optional<QString> line;
    } cases[] = {
        {"before", 2, false, false, std::nullopt,
         QStringLiteral("แอพสร้างโฟลเดอร์รูป 3 โฟลเดอร์ให้ในโฟลเดอร์ Pictures: FTP_IN, Tether_IN และ Vorbel_OUT"), std::nullopt},
        {"making", 2, false, true, std::nullopt,
         QStringLiteral("แอพสร้างโฟลเดอร์รูป 3 โฟลเดอร์ให้ในโฟลเดอร์ Pictures: FTP_IN, Tether_IN และ Vorbel_OUT"), std::nullopt},
        {"made", 2, true, false, Result::notBundled(), QStringLiteral("สร้างโฟลเดอร์รูปให้แล้ว · ใช้ตั้งโหมด FTP (ดูคู่มือ)"),
         std::nullopt},
        {"made, on the key step", 3, true, false, Result::notBundled(),
         QStringLiteral("สร้างโฟลเดอร์รูปให้แล้ว · ใช้ตั้งโหมด FTP (ดูคู่มือ)"), std::nullopt},
        {"a folder could not be made", 2, false, false, Result::failed(failed),
         QStringLiteral("แอพสร้างโฟลเดอร์รูป 3 โฟลเดอร์ให้ในโฟลเดอร์ Pictures: FTP_IN, Tether_IN และ Vorbel_OUT"),
         QStringLiteral("สร้างโฟลเดอร์ไม่สำเร็จ: ") + failed},
    };
    const AppPaths paths = AppPaths::underHome("/home/p");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingState state;
        state.step = c.step;
        state.progress = {true, true, c.ready, false}; // the plug-in counts as done where none is carried
        state.installing = c.installing;
        state.pluginResult = c.result;
        const OnboardingSnapshot s = OnboardingSnapshot::of(state, paths, true, false, std::nullopt, QDateTime());
        EXPECT_EQ(s.pluginTitle, QStringLiteral("สร้างโฟลเดอร์รูป"));
        EXPECT_EQ(s.subtitle, QStringLiteral("3 ขั้น ประมาณ 5 นาที"));
        // The button stays while the folders are being made, with its label changed, and goes once
        // they are ready.
        EXPECT_EQ(s.installButton, c.step == 2 && !c.ready);
        EXPECT_EQ(s.installLabel, c.installing ? QStringLiteral("กำลังสร้างโฟลเดอร์…") : QStringLiteral("สร้างโฟลเดอร์รูป"));
        EXPECT_EQ(s.installSymbol, QStringLiteral("folder"));
        EXPECT_EQ(s.pluginDetail, c.detail);
        EXPECT_EQ(s.resultLine ? std::optional(s.resultLine->text) : std::nullopt, c.line);
        EXPECT_FALSE(s.lightroomNotice); // although Lightroom Classic is missing
        EXPECT_FALSE(s.modules.has_value());
        // The folders are listed once they exist, on the key step as well.
        EXPECT_EQ(s.folders.size(), c.ready ? 3 : 0);
        // The way on opens when the folders are ready, and step 3 has no such button because the
        // key check moves it on.
        EXPECT_EQ(s.nextButton, c.step == 2 && c.ready);
    }
    // Where a plug-in is carried, the step keeps its plug-in texts.
    OnboardingState state;
    state.step = 2;
    state.progress = {true, true, true, false};
    const OnboardingSnapshot s = OnboardingSnapshot::of(state, paths, true, true, std::nullopt, QDateTime());
    EXPECT_EQ(s.pluginTitle, QStringLiteral("ติดตั้งปลั๊กอิน Lightroom Classic"));
    EXPECT_EQ(s.installLabel, QStringLiteral("ติดตั้งปลั๊กอิน + สร้างโฟลเดอร์"));
    EXPECT_EQ(s.installSymbol, QStringLiteral("puzzlepiece.extension"));
    EXPECT_EQ(s.subtitle, QStringLiteral("3 ขั้น ประมาณ 5 นาที (ไม่รวมตั้งค่า Lightroom)"));
    // The Lightroom flag is true here as in the cases above, so the notice appears because a
    // plug-in is carried.
    EXPECT_TRUE(s.lightroomNotice && s.modules.has_value() && s.nextButton);
}

TEST(OnboardingScreenTexts, RowsLookAgainAndStart)
{
    OnboardingState state;
    state.step = 4;
    state.progress = {true, true, true, false};
    OnboardingSnapshot s = OnboardingSnapshot::of(state, AppPaths::underHome("/h"), false, true, std::nullopt, QDateTime());
    EXPECT_FALSE(s.startEnabled); // the progress is incomplete
    // The first two rows can be opened again from step 4 while nothing is running. The third row,
    // the key, offers no such button.
    EXPECT_TRUE(s.lookAgain[0] && s.lookAgain[1]);
    EXPECT_FALSE(s.lookAgain[2]);
    EXPECT_FALSE(s.studio.has_value()); // no record yet: row 3 shows nothing
    StudioInfo record;
    record.name = QStringLiteral("สตูดิโอ");
    record.jobsActive = 3;
    state.studio = record;
    // The studio record reaches the snapshot unchanged.
    EXPECT_EQ(OnboardingSnapshot::of(state, AppPaths::underHome("/h"), false, true, std::nullopt, QDateTime()).studio, record);
    state.studio.reset();
    state.progress.codeOK = true;
    // With all four parts done, a running check does not block the start, but it does take away
    // the buttons for looking again.
    state.busy = true;
    s = OnboardingSnapshot::of(state, AppPaths::underHome("/h"), false, true, std::nullopt, QDateTime());
    EXPECT_TRUE(s.startEnabled);
    EXPECT_FALSE(s.lookAgain[0] || s.lookAgain[1]);
    state.step = 3;
    // Cleared so that a running check cannot be what disables the button below.
    state.busy = false;
    // Blanks and line breaks alone count as an empty draft.
    state.codeDraft = QStringLiteral(" \n ");
    s = OnboardingSnapshot::of(state, AppPaths::underHome("/h"), false, true, std::nullopt, QDateTime());
    EXPECT_FALSE(s.submitEnabled);
}
