// The FTP page drawn offscreen from snapshots: what each state shows, which
// action each control reaches, and that a new snapshot updates the widgets
// made for the first one.
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageDemo.h"
#include "cameras/FTPPageState.h"
#include "ftp/FTPPassword.h"
#include "ui/ftppage/CopyFlash.h"
#include "ui/ftppage/FTPActivityCard.h"
#include "ui/ftppage/FTPAdvanced.h"
#include "ui/ftppage/FTPBelow.h"
#include "ui/ftppage/FTPButton.h"
#include "ui/ftppage/FTPCamValuesRow.h"
#include "ui/ftppage/FTPCameraExtras.h"
#include "ui/ftppage/FTPCameraList.h"
#include "ui/ftppage/FTPCopyButton.h"
#include "ui/ftppage/FTPEventLineRow.h"
#include "ui/ftppage/FTPFoldRow.h"
#include "ui/ftppage/FTPHeader.h"
#include "ui/ftppage/FTPHistoryPanel.h"
#include "ui/ftppage/FTPHelpStrip.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPLiveInfo.h"
#include "ui/ftppage/FTPLiveStage.h"
#include "ui/ftppage/FTPNicknameEditor.h"
#include "ui/ftppage/FTPOffStage.h"
#include "ui/ftppage/FTPOpeningStage.h"
#include "ui/ftppage/FTPPage.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPhoneBody.h"
#include "ui/ftppage/FTPPhotoTile.h"
#include "ui/kit/PopPanel.h"
#include "ui/ftppage/FTPStageCard.h"
#include "ui/ftppage/FTPStepsList.h"
#include "ui/ftppage/FTPStrip.h"
#include "ui/ftppage/FTPTestRun.h"
#include "ui/ftppage/FTPValueTile.h"
#include "ui/ftppage/FTPValuesList.h"
#include "ui/ftppage/FTPWaitStage.h"
#include "ui/ftppage/FTPWhyWeak.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/TrashRenameHelp.h"
#include "ui/kit/TrashStrip.h"
#include "ui/kit/WarnButton.h"
#include "ui/kit/UISwitch.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Demo = FTPPageDemo::State;
using Stage = FTPPageSnapshot::Stage;

// A page with actions that write down what was called.
struct Rig {
    QStringList calls;
    FTPPageState state;
    int newPasswords = 0;
    int delivered = 0; // times the page asked for a delivered photo to be recorded
    std::unique_ptr<FTPPage> page;

    Rig()
    {
        FTPPageActions a;
        a.setEnabled = [this](bool on) { calls << QStringLiteral("setEnabled:%1").arg(on); };
        a.selfTest = [this] { calls << "selfTest"; };
        a.togglePassword = [this] { calls << "togglePassword"; };
        a.regenerate = [this] { state.setConfirmRegen(true); };
        a.setRoute = [this](FTPRoute r) { calls << "setRoute:" + rawValue(r); };
        a.setJob = [this](const QString& job) { calls << "setJob:" + job; };
        a.pickInbox = [this] { calls << "pickInbox"; };
        a.revealInbox = [this] { calls << "revealInbox"; };
        a.openLog = [this] { calls << "openLog"; };
        a.manual = [this](const QString& topic, const std::optional<QString>& faq) {
            calls << "manual:" + topic + "/" + faq.value_or("-");
        };
        a.startSending = [this] { calls << "startSending"; };
        a.clearError = [this] { calls << "clearError"; };
        a.renameCamera = [this](const FTPCameraRow& row, const QString& name) { calls << "rename:" + row.id + "=" + name; };
        a.openTrash = [this] { calls << "openTrash"; };
        a.revealFolder = [this](const QString& path) { calls << "revealFolder:" + path; };
        a.openFolder = [this](const QString& path) { calls << "openFolder:" + path; };
        a.persistDelivered = [this] { ++delivered; };
        page = std::make_unique<FTPPage>(a, state, QStringLiteral("/home/photo"), [this] { ++newPasswords; });
        page->resize(1200, 900);
        page->QWidget::show();
    }
    void show(const FTPPageSnapshot& s)
    {
        page->show(s);
        QApplication::processEvents();
    }
    FTPStageCard* card() const { return page->stageCard(); }
    // Until the page has answered the requests a resize set off: its content
    // as wide as the viewport and none of `boxes` moving any more.
    void settle(const std::function<QList<QRect>()>& boxes) const
    {
        auto* scroll = page->findChild<QScrollArea*>();
        QList<QRect> before;
        for (int round = 0; round < 100; ++round) {
            QApplication::processEvents();
            const QList<QRect> now = QList<QRect>{scroll->widget()->geometry(), scroll->viewport()->geometry()} + boxes();
            if (now == before && scroll->widget()->width() == scroll->viewport()->width())
                return;
            before = now;
        }
    }
};

FTPPageSnapshot demo(Demo which)
{
    return FTPPageDemo::make(which, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
}

} // namespace

TEST(FTPPage, LayoutByWidthAndTextSize)
{
    struct Case {
        double width, scale, pad, cw;
        bool narrow;
    };
    const QList<Case> cases{{2000, 1, 40, 1320, false}, {1099, 1, 24, 1051, false}, {1000, 1, 24, 952, true},
                            {300, 1, 24, 320, true},    {1100, 1.45, 34.8, 1030.4, true}};
    for (const Case& c : cases) {
        const FTPPage::Layout l = FTPPage::layout(c.width, c.scale);
        EXPECT_DOUBLE_EQ(l.pad, c.pad) << c.width;
        EXPECT_NEAR(l.cw, c.cw, 1e-9) << c.width;
        EXPECT_EQ(l.narrow, c.narrow) << c.width;
    }
}

TEST(FTPPage, EachDemoStateShowsItsFace)
{
    struct Case {
        const char* name;
        FTPPageSnapshot snap;
        Stage stage;
        std::function<void(Rig&)> check;
    };
    FTPPageSnapshot opening = demo(Demo::waiting);
    opening.stage = Stage::opening;
    opening.reopening = true;
    const QList<Case> cases{
        {"off", demo(Demo::off), Stage::off, [](Rig& r) {
             EXPECT_FALSE(r.page->header()->receiverSwitch()->isChecked());
             EXPECT_FALSE(r.page->below()->isVisibleTo(r.page.get()));
         }},
        {"opening", opening, Stage::opening, [](Rig& r) {
             EXPECT_EQ(r.card()->openingStage()->title(), QStringLiteral("กำลังเปิดพอร์ตใหม่…"));
             EXPECT_TRUE(r.page->below()->activityRow()->isVisibleTo(r.page.get()));
         }},
        {"waiting", demo(Demo::waiting), Stage::waiting, [](Rig& r) {
             FTPWaitStage* w = r.card()->waitStage();
             EXPECT_EQ(w->form(), FTPWaitStage::Form::values);
             EXPECT_EQ(w->pillText(), QStringLiteral("พร้อมรับแล้ว · รอกล้องต่อเข้ามา"));
             EXPECT_EQ(w->tile(1)->value(), QStringLiteral("00021"));
             EXPECT_EQ(w->tile(1)->copyButton()->copyText(), QStringLiteral("00021"));
             EXPECT_EQ(w->tile(3)->value(), QString(8, QChar(0x2022)));
             EXPECT_EQ(w->tile(3)->copyButton()->copyText(), r.page->shown().password);
             EXPECT_TRUE(w->helpStrip()->isVisibleTo(w));
         }},
        {"busy", demo(Demo::busy), Stage::waiting, [](Rig& r) {
             EXPECT_EQ(r.card()->waitStage()->form(), FTPWaitStage::Form::busy);
             EXPECT_FALSE(r.card()->waitStage()->helpStrip()->isVisibleTo(r.card()));
             EXPECT_TRUE(r.page->notices().isEmpty());
         }},
        {"loginFail", demo(Demo::loginFail), Stage::waiting, [](Rig& r) {
             EXPECT_EQ(r.card()->waitStage()->pillText(), QStringLiteral("กล้องมาถึงแล้ว · ล็อกอินไม่ผ่าน"));
             ASSERT_EQ(r.page->notices().size(), 1);
             EXPECT_EQ(r.page->notices().first()->detail(),
                       QStringLiteral("กล้องมาถึงเครื่องนี้แล้ว แต่ล็อกอินไม่ผ่าน — เช็คช่อง 3–4 ในกล้อง"));
         }},
        {"keyringLocked", demo(Demo::keyringLocked), Stage::waiting, [](Rig& r) {
             // The camera is not blamed: the one strip is about the keyring.
             ASSERT_EQ(r.page->notices().size(), 1);
             EXPECT_EQ(r.page->notices().first()->title(),
                       QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้"));
             EXPECT_EQ(r.card()->waitStage()->tile(3)->hint(),
                       QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ปลดล็อกแล้วรหัสของกล้องจะกลับมาเอง"));
             EXPECT_TRUE(r.page->below()->activityRow()->subtitle()->text().endsWith(
                 QStringLiteral(" · ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้")));
         }},
        {"idle", demo(Demo::idle), Stage::waiting, [](Rig& r) {
             EXPECT_EQ(r.card()->waitStage()->form(), FTPWaitStage::Form::idle);
             EXPECT_FALSE(r.card()->waitStage()->idleFacts().isEmpty());
         }},
        {"live", demo(Demo::live), Stage::live, [](Rig& r) {
             FTPLiveInfo* info = r.card()->liveStage()->info();
             EXPECT_EQ(info->pillText(), QStringLiteral("กล้องเชื่อมต่ออยู่"));
             EXPECT_EQ(info->title(), r.page->shown().cameraModel.value_or(QStringLiteral("กล้อง")));
             EXPECT_EQ(info->figure(0), QString::number(r.page->shown().stats.receivedToday));
             EXPECT_TRUE(r.page->below()->activityCard()->isVisibleTo(r.page.get()));
         }},
        {"multi", FTPPageDemo::multi({QStringLiteral("a.jpg")}), Stage::live, [](Rig& r) {
             FTPLiveInfo* info = r.card()->liveStage()->info();
             EXPECT_TRUE(info->cameraList()->isVisibleTo(info));
             EXPECT_TRUE(info->title().isEmpty());
             EXPECT_EQ(info->cameraList()->headerText(),
                       QStringLiteral("กล้องวันนี้ · %1 ตัว").arg(r.page->shown().cameras.size()));
         }},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.show(c.snap);
        EXPECT_EQ(rig.page->shown().stage, c.stage) << c.name;
        const QList<QWidget*> faces{rig.card()->offStage(), rig.card()->openingStage(), rig.card()->waitStage(),
                                    rig.card()->liveStage()};
        EXPECT_EQ(rig.card()->face(), faces[int(c.stage)]) << c.name;
        c.check(rig);
    }
}

TEST(FTPPage, ControlsReachTheirActions)
{
    struct Case {
        const char* name;
        FTPPageSnapshot snap;
        std::function<void(Rig&)> act;
        QString call;
    };
    FTPPageSnapshot errored = demo(Demo::waiting);
    errored.errorText = QStringLiteral("ผิดพลาด");
    FTPPageSnapshot sendOff = demo(Demo::waiting);
    sendOff.directSendOff = true;
    FTPPageSnapshot direct = demo(Demo::waiting);
    direct.route = FTPRoute::direct;
    const auto stripButton = [](Rig& r, int kind) {
        return r.page->notice(kind)->findChild<QAbstractButton*>();
    };
    FTPPageSnapshot portBusy = FTPPageDemo::make(Demo::busy, {}, FTPRoute::lightroom, QList<quint16>{2121});
    FTPPageSnapshot no21 = demo(Demo::waiting);
    no21.ports = {2121};
    FTPPageSnapshot trashed = demo(Demo::waiting);
    trashed.trashed = {{QStringLiteral("Old_Job"), QStringLiteral("/data/Vorbel_OUT/Old_Job"), trashed.now.addSecs(-600), 3,
                        trashed.now.addSecs(-60), false}};
    const auto advanced = [](Rig& r) {
        r.state.toggle(QStringLiteral("adv"));
        return r.page->below()->advanced();
    };
    const QList<Case> cases{
        {"switch", demo(Demo::off), [](Rig& r) { r.page->header()->receiverSwitch()->click(); }, "setEnabled:1"},
        {"big button", demo(Demo::off), [](Rig& r) { r.card()->offStage()->openButton()->click(); }, "setEnabled:1"},
        {"set-up link", demo(Demo::off), [](Rig& r) { r.card()->offStage()->setupLink()->click(); }, "manual:ftpcam/-"},
        {"header manual", demo(Demo::off), [](Rig& r) { r.page->header()->manualLink()->click(); }, "manual:ftpcam/-"},
        {"eye", demo(Demo::waiting), [](Rig& r) { r.card()->waitStage()->tile(3)->eyeButton()->click(); },
         "togglePassword"},
        {"self-test", demo(Demo::waiting), [](Rig& r) { r.card()->waitStage()->helpStrip()->selfTest()->click(); },
         "selfTest"},
        {"help manual", demo(Demo::waiting),
         [](Rig& r) { r.card()->waitStage()->helpStrip()->manualButton()->click(); }, "manual:ftpfix/ftpnotfound"},
        {"start sending", sendOff, [&](Rig& r) { stripButton(r, 0)->click(); }, "startSending"},
        {"clear error", errored, [&](Rig& r) { stripButton(r, 4)->click(); }, "clearError"},
        {"open log", demo(Demo::waiting), [](Rig& r) { r.page->below()->logLink()->click(); }, "openLog"},
        {"login notice", demo(Demo::loginFail), [&](Rig& r) { stripButton(r, 1)->click(); }, "manual:ftpfix/ftpnotfound"},
        {"busy port notice", portBusy, [&](Rig& r) { stripButton(r, 2)->click(); }, "manual:ftpfix/ftpport"},
        {"port 21 notice", no21, [&](Rig& r) { stripButton(r, 3)->click(); }, "manual:ftpfix/ftpport"},
        {"busy block", demo(Demo::busy),
         [](Rig& r) { r.card()->waitStage()->findChild<WarnButton*>()->click(); }, "manual:ftpfix/ftpport"},
        {"camera extras", demo(Demo::waiting), [](Rig& r) {
             r.card()->waitStage()->extrasLink()->click();
             r.page->findChild<FTPCameraExtras*>()->manualLink()->click();
         }, "manual:ftpcam/-"},
        {"values list eye", demo(Demo::idle), [](Rig& r) {
             r.card()->waitStage()->valuesRow()->openButton()->click();
             r.card()->waitStage()->valuesRow()->list()->eye()->click();
         }, "togglePassword"},
        {"weak advice", demo(Demo::live), [](Rig& r) {
             r.card()->liveStage()->info()->whyLink()->click();
             r.card()->liveStage()->info()->whyWeak()->findChild<FTPLink*>()->click();
         }, "manual:ftpfix/ftpslow"},
        {"set-up step", demo(Demo::waiting), [](Rig& r) {
             r.state.toggle(QStringLiteral("steps"));
             r.page->below()->steps()->link(1)->click();
         }, "manual:ftpcam/-"},
        {"pick inbox", demo(Demo::waiting), [&](Rig& r) { advanced(r)->inboxChange()->click(); }, "pickInbox"},
        {"reveal inbox", demo(Demo::waiting), [&](Rig& r) { advanced(r)->inboxReveal()->click(); }, "revealInbox"},
        {"Lightroom how-to", demo(Demo::waiting), [&](Rig& r) { advanced(r)->lightroomHow()->click(); },
         "manual:ftplr/-"},
        {"new password", demo(Demo::waiting), [&](Rig& r) {
             QTest::mouseClick(advanced(r)->passwordRow(), Qt::LeftButton);
             r.calls << QStringLiteral("confirmRegen:%1").arg(r.state.confirmRegen());
             r.page->passwordQuestion()->reject();
         }, "confirmRegen:1"},
        {"deleted folder's trash", trashed, [](Rig& r) { r.page->trashStrips()[0]->restoreButton()->click(); },
         "openTrash"},
        {"deleted folder's folder", trashed, [](Rig& r) { r.page->trashStrips()[0]->revealButton()->click(); },
         "revealFolder:/data/Vorbel_OUT/Old_Job"},
        {"route", demo(Demo::waiting), [](Rig& r) {
             r.state.toggle(QStringLiteral("adv"));
             QTest::mouseClick(r.page->below()->advanced()->routeRow(FTPRoute::direct), Qt::LeftButton);
         }, "setRoute:direct"},
        {"job", direct, [](Rig& r) {
             r.state.toggle(QStringLiteral("adv"));
             QLineEdit* field = r.page->below()->advanced()->jobField();
             field->setFocus();
             QTest::keyClicks(field, QStringLiteral("  Wedding 2 "));
             QTest::keyClick(field, Qt::Key_Return);
         }, "setJob:  Wedding 2 "},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.show(c.snap);
        c.act(rig);
        EXPECT_EQ(rig.calls, QStringList{c.call}) << c.name;
    }
}

TEST(FTPPage, AppearingAndNewlyTickedStepsRecordADeliveredPhoto)
{
    Rig r;
    EXPECT_EQ(r.delivered, 1) << "the page appeared";
    FTPPageSnapshot s = demo(Demo::waiting);
    s.steps = FTPPageSnapshot::stepList(true, true, false, false, FTPRoute::direct);
    r.show(s);
    s.username = QStringLiteral("other"); // another snapshot, the same ticks
    r.show(s);
    EXPECT_EQ(r.delivered, 1);
    s.steps = FTPPageSnapshot::stepList(true, true, true, false, FTPRoute::direct);
    r.show(s);
    EXPECT_EQ(r.delivered, 2);
    r.page->hide();
    r.page->QWidget::show();
    EXPECT_EQ(r.delivered, 3) << "and appeared again";
}

TEST(FTPPage, DeletedFoldersShowTheirFirstTwoStrips)
{
    Rig rig;
    FTPPageSnapshot s = demo(Demo::waiting);
    rig.show(s);
    EXPECT_TRUE(rig.page->trashStrips().isEmpty());

    const auto folder = [&s](const QString& name, int pending) {
        return TrashedFolder{name, "/data/Vorbel_OUT/" + name, s.now.addDays(-2), pending, s.now.addSecs(-60), false};
    };
    s.trashed = {folder(QStringLiteral("Wedding_Old"), 4), folder(QStringLiteral("Party_June"), 2),
                 folder(QStringLiteral("Third"), 1)};
    rig.show(s);
    const QList<TrashStrip*> strips = rig.page->trashStrips();
    ASSERT_EQ(strips.size(), 2); // the third waits for one of the first two to go
    EXPECT_EQ(strips[0]->title(), TrashStrip::titleFor(s.trashed[0]));
    EXPECT_EQ(strips[1]->title(), TrashStrip::titleFor(s.trashed[1]));
    EXPECT_TRUE(strips[0]->help()->texts().join('\n').contains(QStringLiteral("ส่งผ่าน FTP")));
    // Above the page's own notices and the stage card.
    s.directSendOff = true;
    rig.show(s);
    EXPECT_LT(strips[1]->y(), rig.page->notices().first()->y());
    EXPECT_LT(strips[1]->y(), rig.card()->y());

    // The direct route: the rename help speaks of the job name on this page.
    s.route = FTPRoute::direct;
    s.trashed.removeFirst();
    rig.show(s);
    ASSERT_EQ(rig.page->trashStrips().size(), 2);
    EXPECT_EQ(strips[0]->title(), TrashStrip::titleFor(s.trashed[0]));
    EXPECT_TRUE(strips[0]->help()->texts().join('\n').contains(QStringLiteral("ส่งผ่าน FTP แบบส่งขึ้นคลาวด์เลย")));

    s.trashed.clear();
    rig.show(s);
    EXPECT_TRUE(rig.page->trashStrips().isEmpty());
}

TEST(FTPPage, InboxTitleShortensOnlyTheWholeHomeFolder)
{
    Rig rig; // home is /home/photo
    FTPPageSnapshot s = demo(Demo::waiting);
    rig.state.toggle(QStringLiteral("adv"));
    const QList<std::pair<QString, QString>> cases{
        {"/home/photo/Pictures/FTP_IN", "~/Pictures/FTP_IN"},
        {"/home/photography/FTP_IN", "/home/photography/FTP_IN"},
        {"/media/disk/home/photo/FTP_IN", "/media/disk/home/photo/FTP_IN"},
    };
    for (const auto& [inbox, shown] : cases) {
        s.inboxDir = inbox;
        rig.show(s);
        EXPECT_EQ(rig.page->below()->advanced()->inboxTitle(), shown);
    }
}

TEST(FTPPage, ANewSnapshotUpdatesTheSameWidgets)
{
    Rig rig;
    rig.show(demo(Demo::waiting));
    FTPValueTile* port = rig.card()->waitStage()->tile(1);
    FTPHeader* header = rig.page->header();
    const QList<QWidget*> before = rig.page->findChildren<QWidget*>();

    FTPPageSnapshot next = demo(Demo::waiting);
    next.ports = {2121};
    rig.show(next);
    EXPECT_EQ(rig.card()->waitStage()->tile(1), port);
    EXPECT_EQ(port->value(), QStringLiteral("02121"));
    EXPECT_EQ(rig.page->header(), header);
    EXPECT_EQ(rig.page->notices().size(), 1);

    // To live and back: every widget made before is still there.
    rig.show(demo(Demo::live));
    rig.show(demo(Demo::waiting));
    const QList<QWidget*> after = rig.page->findChildren<QWidget*>();
    for (QWidget* w : before)
        EXPECT_TRUE(after.contains(w));
}

// A camera refused while a stand-in password served (the keyring was
// locked) is not blamed in any row that words the refusal: the activity row
// of the waiting page, the live page's activity card and the history, while
// the stand-in serves and once the keyring is unlocked, for the event keeps
// what it was. A refusal of the keyring's own password is still the
// camera's, and so is a wrong user name in any case.
TEST(FTPPage, ARefusalWhileAStandInServedBlamesTheKeyringInEveryRow)
{
    const QString keyring = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้");
    const QString camera = QStringLiteral("รหัสไม่ถูก — เช็ครหัสในกล้อง");
    const QString name = QStringLiteral("ชื่อผู้ใช้ไม่ใช่ vorbel — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)");
    struct Case {
        const char* name;
        bool standInNow;   // the snapshot's stand-in flag
        bool standInThen;  // the refused event's
        const char* sent;  // the user name the camera sent
        QString title;
    };
    const QList<Case> cases{
        {"right name, stand-in in use", true, true, "vorbel", keyring},
        {"right name in capitals, stand-in in use", true, true, "VORBEL", keyring},
        {"right name, keyring unlocked since", false, true, "vorbel", keyring},
        {"right name, the keyring's own password", false, false, "vorbel", camera},
        {"another name, stand-in in use", true, true, "anonymous", name},
        {"another name, keyring unlocked since", false, true, "anonymous", name},
    };
    Rig rig;
    rig.state.setHistory(true);
    for (const Case& c : cases) {
        for (Stage stage : {Stage::waiting, Stage::live}) {
            SCOPED_TRACE(std::string(c.name) + (stage == Stage::live ? ", live" : ", waiting"));
            // Waiting: the camera came, was refused and left. Live: another
            // camera was refused a moment ago.
            FTPPageSnapshot s = demo(stage == Stage::live ? Demo::live : Demo::keyringLocked);
            const qsizetype at = stage == Stage::live ? 0 : 1;
            if (stage == Stage::live)
                s.events.prepend(s.events.first());
            FTPEvent& refused = s.events[at];
            refused.id = QUuid::createUuid();
            refused.kind = FTPEventKind::loginFailed;
            refused.ip = QStringLiteral("192.168.1.77");
            refused.detail = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: ") + QString::fromUtf8(c.sent)
                + QLatin1Char(')');
            refused.standIn = c.standInThen;
            s.passwordStandIn = c.standInNow;
            s.passwordNote = c.standInNow ? FTPPassword::standInNote : QString();
            s.loginProblem = FTPPageAdapter::loginProblem(s.events, s.now);
            rig.show(s);
            ASSERT_EQ(rig.page->shown().stage, stage);
            const QString activity = stage == Stage::live
                ? rig.page->below()->activityCard()->line(0)->text()
                : rig.page->below()->activityRow()->subtitle()->text().section(QStringLiteral(" · "), 1);
            const QString history = rig.page->history()->line(int(at))->text();
            EXPECT_TRUE(activity.startsWith(c.title)) << activity.toStdString();
            EXPECT_TRUE(history.startsWith(c.title)) << history.toStdString();
        }
    }
}

TEST(FTPPage, FoldsHistoryAndTheNewPasswordQuestion)
{
    Rig rig;
    rig.show(demo(Demo::waiting));
    FTPBelow* below = rig.page->below();
    EXPECT_FALSE(below->steps()->isVisibleTo(rig.page.get()));
    QTest::mouseClick(below->stepsRow(), Qt::LeftButton);
    EXPECT_TRUE(rig.state.open().contains(QStringLiteral("steps")));
    EXPECT_TRUE(below->steps()->isVisibleTo(rig.page.get()));

    // The password question: cancel changes nothing, confirm makes a new one.
    rig.state.setConfirmRegen(true);
    ASSERT_TRUE(rig.page->passwordQuestion()->isVisible());
    rig.page->passwordQuestion()->buttons().first()->click(); // ยกเลิก
    QApplication::processEvents();
    EXPECT_FALSE(rig.state.confirmRegen());
    EXPECT_EQ(rig.newPasswords, 0);
    rig.state.setConfirmRegen(true);
    for (QAbstractButton* b : rig.page->passwordQuestion()->buttons()) {
        if (b->text() == QStringLiteral("สุ่มรหัสใหม่"))
            b->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(rig.newPasswords, 1);
    EXPECT_FALSE(rig.state.confirmRegen());
}

TEST(FTPPage, CameraListFoldsAndNamesACamera)
{
    Rig rig;
    FTPPageSnapshot s = FTPPageDemo::multi({});
    FTPCameraRow extra = s.cameras.first();
    for (int i = 0; s.cameras.size() < 5; ++i) {
        extra.id = QStringLiteral("ip:10.0.0.%1").arg(i);
        extra.letter = QStringLiteral("Z%1").arg(i);
        s.cameras.append(extra);
    }
    s.cameras[0].customName = true;
    s.cameras[0].name = QStringLiteral("กล้องหลัก");
    rig.show(s);
    FTPCameraList* list = rig.card()->liveStage()->info()->cameraList();
    EXPECT_EQ(list->shownRows(), 4);
    EXPECT_EQ(list->footer()->text(), QStringLiteral("+1 ตัว · ดูทั้งหมด"));
    list->footer()->click();
    EXPECT_TRUE(rig.state.allCameras());
    EXPECT_EQ(list->shownRows(), 5);
    EXPECT_EQ(list->footer()->text(), QStringLiteral("ย่อเหลือ 4 ตัว"));

    // The editor holds the nickname, offers the default name back, and saves
    // against the camera's own key.
    list->rowPencil(0)->click();
    FTPNicknameEditor* editor = list->editor();
    EXPECT_EQ(editor->field()->text(), QStringLiteral("กล้องหลัก"));
    EXPECT_TRUE(editor->resetButton()->isVisibleTo(editor));
    editor->field()->setText(QStringLiteral("กล้องซ้าย"));
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(rig.calls, QStringList{"rename:" + s.cameras[0].id + "=กล้องซ้าย"});
    EXPECT_FALSE(list->editorPopover()->isVisible());

    list->rowPencil(1)->click();
    EXPECT_TRUE(editor->field()->text().isEmpty());
    EXPECT_FALSE(editor->resetButton()->isVisibleTo(editor));
    editor->cancelButton()->click();
    EXPECT_EQ(rig.calls.size(), 1);
}

TEST(FTPPage, SelfTestRunsOnceAtATime)
{
    FTPTestRun run;
    std::function<void(const QString&)> finish;
    int sends = 0;
    const auto send = [&](std::function<void(const QString&)> done) {
        ++sends;
        finish = std::move(done);
    };
    run.run(send);
    EXPECT_TRUE(run.running());
    EXPECT_EQ(run.result(), QStringLiteral("กำลังส่งไฟล์ทดสอบ…"));
    run.run(send);
    EXPECT_EQ(sends, 1);
    finish(QStringLiteral("สำเร็จ"));
    EXPECT_FALSE(run.running());
    EXPECT_EQ(run.result(), QStringLiteral("สำเร็จ"));
}

TEST(FTPPage, CopyMarksTheLastCopiedText)
{
    CopyFlash flash;
    flash.flash(QStringLiteral("A"));
    flash.flash(QStringLiteral("B"));
    EXPECT_EQ(flash.last(), QStringLiteral("B"));
    QTest::qWait(CopyFlash::holdMs + 100);
    EXPECT_FALSE(flash.last());
}

TEST(FTPPage, NicknameEditorRules)
{
    FTPNicknameEditor editor;
    QStringList saved;
    int cancels = 0;
    editor.onSave = [&](const QString& name) { saved << name; };
    editor.onCancel = [&] { ++cancels; };
    FTPCameraRow row;
    row.id = QStringLiteral("sn:3021547");
    row.letter = QStringLiteral("B");
    row.name = QStringLiteral("กล้องหลัก");
    row.customName = true;
    row.serial = QStringLiteral("3021547");
    editor.show(row, true);
    editor.QWidget::show();

    // The explanation follows what the camera is known by.
    struct Case {
        std::optional<QString> serial;
        int received;
        QString note;
    };
    const QList<Case> notes{
        {QStringLiteral("3021547"), 0, QStringLiteral("จำชื่อนี้ไว้กับตัวกล้อง (เลขเครื่อง) — เปลี่ยน IP ก็ยังชื่อเดิม")},
        {std::nullopt, 3, QStringLiteral("รูปจากกล้องนี้ไม่มีเลขเครื่อง — จำชื่อไว้ถึงสิ้นวัน (ถ้ากล้องเปลี่ยน IP ต้องตั้งใหม่)")},
        {std::nullopt, 0, QStringLiteral("ยังไม่รู้เลขเครื่อง — รู้เมื่อรูปแรกมาถึง แล้วจะจำชื่อไว้กับตัวกล้อง")},
    };
    for (const Case& c : notes) {
        FTPCameraRow r = row;
        r.serial = c.serial;
        r.receivedToday = c.received;
        editor.show(r, false);
        EXPECT_EQ(editor.note(), c.note);
    }

    // A redraw while open keeps what the user typed; the text goes as typed.
    editor.field()->setText(QStringLiteral("  กล้องซ้าย "));
    editor.show(row, false);
    EXPECT_EQ(editor.field()->text(), QStringLiteral("  กล้องซ้าย "));
    editor.saveButton()->click();
    // The reset button names the default name and removes the nickname.
    EXPECT_EQ(editor.resetButton()->text(), QStringLiteral("ใช้ชื่อเดิม (กล้อง B)"));
    editor.resetButton()->click();
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(saved, (QStringList{QStringLiteral("  กล้องซ้าย "), QString()}));
    EXPECT_EQ(cancels, 1);
}

namespace {

// The page drawn `points` wide (× the text-size factor) at factor `s`.
void showAt(Rig& rig, const FTPPageSnapshot& snap, double points, double s)
{
    UIScale::shared().setFactor(s);
    rig.page->resize(int(points * s), 900);
    rig.show(snap);
    rig.page->show(snap);
    QApplication::processEvents();
}

} // namespace

// The four values a photographer types into the camera never lose a
// character: where a tile is short of room the value is drawn smaller, down
// to 55 % of its size, and no further. The hidden password's bullets are 26
// where the other values are 30.
TEST(FTPPageValues, TypedValuesShrinkAndAreNeverCut)
{
    FTPPageSnapshot snap = demo(Demo::waiting);
    snap.macIP = QStringLiteral("192.168.100.200");
    snap.username = QStringLiteral("photographer7");
    for (const double s : {UIScale::minimum, 1.0, UIScale::maximum}) {
        for (const double points : {980.0, 1300.0, 1500.0}) {
            Rig rig;
            showAt(rig, snap, points, s);
            FTPWaitStage* w = rig.card()->waitStage();
            const std::string at = std::to_string(points) + " at " + std::to_string(s);
            EXPECT_EQ(w->columns(), points >= 1300 ? 4 : 2) << at;
            for (int i = 0; i < 4; ++i) {
                TextLabel* value = w->tile(i)->valueLabel();
                EXPECT_TRUE(value->isTyped()) << i;
                EXPECT_TRUE(value->shownWhole()) << i << " " << value->text().toStdString() << " " << at;
                EXPECT_GE(value->shownScale(), 0.55) << i << " " << at;
            }
            const double user = w->tile(2)->valueLabel()->font().pointSizeF();
            EXPECT_NEAR(w->tile(3)->valueLabel()->font().pointSizeF() / user, 26.0 / 30.0, 0.01) << at;
            EXPECT_GT(w->tile(3)->valueLabel()->font().letterSpacing(), 0) << at;
        }
    }
    UIScale::shared().setFactor(1.0);
}

// The FTP page's own pill: 30 high with a 14-point label; a waiting
// receiver shows the ring mark, a problem a dot. The live pill is the same.
TEST(FTPPageValues, PillsAreTheFTPPagesOwn)
{
    Rig rig;
    rig.show(demo(Demo::waiting));
    OvPill* pill = rig.card()->waitStage()->pill();
    EXPECT_EQ(pill->height(), 30);
    EXPECT_EQ(pill->mark(), OvPill::Mark::ring);
    rig.show(demo(Demo::loginFail));
    EXPECT_EQ(pill->mark(), OvPill::Mark::dot);
    EXPECT_EQ(pill->color(), Palette::orange());
    rig.show(demo(Demo::live));
    EXPECT_EQ(rig.card()->liveStage()->info()->pill()->height(), 30);
    EXPECT_EQ(rig.card()->liveStage()->info()->pill()->mark(), OvPill::Mark::dot);
}

// Narrow pages set their titles a size smaller; wide pages keep the large
// sizes, also on the live stage.
TEST(FTPPageValues, SizesFollowTheNarrowLayout)
{
    const auto points = [](TextLabel* label) { return label->font().pointSizeF(); };
    Rig wide;
    showAt(wide, demo(Demo::waiting), 1500, 1.0);
    Rig narrow;
    showAt(narrow, demo(Demo::waiting), 900, 1.0);
    EXPECT_NEAR(points(narrow.page->header()->title()) / points(wide.page->header()->title()), 28.0 / 30, 0.01);
    EXPECT_NEAR(points(narrow.page->header()->subtitle()) / points(wide.page->header()->subtitle()), 14.0 / 15, 0.01);
    EXPECT_NEAR(points(narrow.card()->waitStage()->title()) / points(wide.card()->waitStage()->title()), 28.0 / 30, 0.01);
    showAt(wide, demo(Demo::idle), 1500, 1.0);
    showAt(narrow, demo(Demo::idle), 900, 1.0);
    EXPECT_NEAR(points(narrow.card()->waitStage()->idleTitle()) / points(wide.card()->waitStage()->idleTitle()),
                24.0 / 26, 0.01);
    showAt(wide, demo(Demo::live), 1500, 1.0);
    showAt(narrow, demo(Demo::live), 900, 1.0);
    FTPLiveInfo* w = wide.card()->liveStage()->info();
    FTPLiveInfo* n = narrow.card()->liveStage()->info();
    EXPECT_NEAR(points(n->titleLabel()) / points(w->titleLabel()), 30.0 / 34, 0.01);
    EXPECT_NEAR(points(n->figureValue(0)) / points(w->figureValue(0)), 40.0 / 46, 0.01);
}

// On a narrow page the busy block's button stands under its texts; on a wide
// one beside them.
TEST(FTPPageValues, BusyBlockStacksItsButtonWhenNarrow)
{
    Rig rig;
    showAt(rig, demo(Demo::busy), 1500, 1.0);
    FTPWaitStage* w = rig.card()->waitStage();
    QWidget* button = w->busyButton();
    const auto top = [w](QWidget* x) { return x->mapTo(w, QPoint(0, 0)).y(); };
    const int wideTop = top(button);
    showAt(rig, demo(Demo::busy), 900, 1.0);
    EXPECT_GT(top(button), wideTop + button->height()) << "under the texts";
    EXPECT_NEAR(button->mapTo(w, QPoint(0, 0)).x(), 28 + 70, 2) << "under the texts' left edge";
    showAt(rig, demo(Demo::busy), 1500, 1.0);
    EXPECT_EQ(top(button), wideTop);
}

// The hints' address range and other ports are set in monospace: only the
// numbers, the Thai words around them in the text's own face.
TEST(FTPPageValues, HintPiecesInMonospace)
{
    Rig rig;
    FTPPageSnapshot snap = demo(Demo::waiting);
    rig.show(snap);
    FTPWaitStage* w = rig.card()->waitStage();
    const auto rendered = [](FTPValueTile* tile) { return tile->hintLabel()->text(); };
    EXPECT_TRUE(rendered(w->tile(0)).contains(QStringLiteral("\">192.168.1.x</span>"))) << rendered(w->tile(0)).toStdString();
    EXPECT_TRUE(rendered(w->tile(0)).contains(QStringLiteral("Mono"))) << rendered(w->tile(0)).toStdString();

    // The pieces in monospace, and the whole text once the marks are gone.
    const QRegularExpression span(QStringLiteral("<span style=\"font-family:'[^']*Mono[^']*'; font-size:[0-9.]+pt\">([^<]*)</span>"));
    const auto pieces = [&span](const QString& html) {
        QStringList list;
        for (const QRegularExpressionMatch& m : span.globalMatch(html))
            list << m.captured(1);
        return list;
    };
    const auto plain = [&span](QString html) { return html.replace(span, QStringLiteral("\\1")); };
    struct Case {
        QList<quint16> ports;
        QString hint, extra;
        QStringList mono;
    };
    const QList<Case> cases{
        {{21, 2121}, QStringLiteral("หรือ 02121 ก็ได้"), QStringLiteral("หรือ 02121"), {QStringLiteral("02121")}},
        {{21, 2121, 2122}, QStringLiteral("หรือ 02121 หรือ 02122 ก็ได้"), QStringLiteral("หรือ 02121 หรือ 02122"),
         {QStringLiteral("02121"), QStringLiteral("02122")}},
    };
    for (const Case& c : cases) {
        snap.ports = c.ports;
        rig.show(snap);
        const QString tile = rendered(w->tile(1));
        EXPECT_EQ(w->tile(1)->hint(), c.hint);
        EXPECT_EQ(pieces(tile), c.mono) << tile.toStdString();
        EXPECT_EQ(plain(tile).toStdString(), c.hint.toStdString());
        // The values list's port row says the same beside the main port.
        FTPValuesList list(FTPPageActions::none());
        list.show(snap);
        const QString extra = list.row(1).extra->text();
        EXPECT_EQ(pieces(extra), c.mono) << extra.toStdString();
        EXPECT_EQ(plain(extra).toStdString(), c.extra.toStdString());
    }
}

// The tiles' English names and the values list's other ports stand back
// in the tertiary colour, behind the values and their secondary hints.
TEST(FTPPageValues, EnglishNamesAndOtherPortsAreTertiary)
{
    Rig rig;
    const FTPPageSnapshot snap = demo(Demo::waiting);
    rig.show(snap);
    FTPValuesList list(FTPPageActions::none());
    list.show(snap);
    const auto shown = [](const QLabel* label) { return label->palette().color(label->foregroundRole()); };
    for (const QString& en : {QStringLiteral("Address"), QStringLiteral("Port"), QStringLiteral("User ID")}) {
        const QList<TextLabel*> found = rig.card()->waitStage()->findChildren<TextLabel*>();
        const auto it = std::find_if(found.begin(), found.end(), [&](TextLabel* l) { return l->text() == en; });
        ASSERT_NE(it, found.end()) << en.toStdString();
        EXPECT_EQ(shown(*it), Palette::of(*it).tertiary) << en.toStdString();
    }
    EXPECT_EQ(shown(list.row(1).extra), Palette::of(list.row(1).extra).tertiary);
}

// An event line is cut at its end: a long detail first, then the title;
// every line starts its icon at the same place.
TEST(FTPPageValues, EventLinesLineUpAndCutAtTheirEnd)
{
    const QDateTime t(QDate(2026, 12, 17), QTime(9, 5, 1));
    const QList<FTPEvent> events{
        {QUuid::createUuid(), t, QStringLiteral("192.168.1.33"), FTPEventKind::disconnect, QString()},
        {QUuid::createUuid(), t, QStringLiteral("192.168.1.33"), FTPEventKind::loginFailed, QStringLiteral("530")},
        {QUuid::createUuid(), t, QStringLiteral("192.168.1.33"), FTPEventKind::upload,
         QStringLiteral("DSC_0001.jpg · 12.3 MB · และรายละเอียดที่ยาวมากจนเกินแถว ต้องถูกตัดท้ายด้วยจุดสามจุด")},
    };
    QList<int> iconX;
    for (const FTPEvent& ev : events) {
        FTPEventLineRow row(false);
        row.show(ev, QStringLiteral("vorbel"), std::nullopt);
        row.resize(300, 40);
        row.QWidget::show();
        QApplication::processEvents();
        iconX.append(row.icon()->x());

        EXPECT_LE(row.titleLabel()->geometry().right(), row.width()) << rawValue(ev.kind).toStdString();
    }
    EXPECT_EQ(iconX[0], iconX[1]);
    EXPECT_EQ(iconX[0], iconX[2]);
}

// A change of stage fades the old card out over 0.25 s.
TEST(FTPPageValues, StageChangesFade)
{
    Rig rig;
    rig.show(demo(Demo::waiting));
    EXPECT_EQ(rig.card()->parentWidget()->findChild<CrossFade*>(), nullptr);
    rig.show(demo(Demo::live));
    CrossFade* fade = rig.card()->parentWidget()->findChild<CrossFade*>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->animation()->duration(), 250);
    EXPECT_EQ(fade->animation()->easingCurve().type(), QEasingCurve::InOutCubic);
    QSignalSpy done(fade, &QObject::destroyed);
    EXPECT_TRUE(done.wait(10000));
}

// A passed phone check shows the check symbol of the icon table.
TEST(FTPPageValues, PhoneCheckUsesTheCheckSymbol)
{
    FTPPageSnapshot snap = demo(Demo::waiting);
    snap.lastCheckAt = snap.now.addSecs(-60);
    snap.lastCheckFrom = QStringLiteral("192.168.1.33");
    FTPPhoneBody body(FTPPageActions::none(), true);
    body.show(snap);
    EXPECT_FALSE(body.checkText().contains(QStringLiteral("✓")));
    EXPECT_TRUE(body.checkMarkShown());
    snap.lastCheckAt.reset();
    body.show(snap);
    EXPECT_FALSE(body.checkMarkShown());
}

// The phone check's self-test button stands at the leading edge of its
// column, under the address, whether or not a result stands beside it.
TEST(FTPPageValues, PhoneCheckTestButtonKeepsToTheLeadingEdge)
{
    for (const bool compact : {true, false}) {
        for (const QString& result : {QString(), QStringLiteral("ตู้รับไฟล์ยังไม่เปิด")}) {
            FTPPageSnapshot snap = demo(Demo::waiting);
            snap.testResult = result;
            FTPPhoneBody body(FTPPageActions::none(), compact);
            body.show(snap);
            body.resize(compact ? 700 : body.sizeHint().width(), body.sizeHint().height());
            body.QWidget::show();
            QApplication::processEvents();
            const auto left = [&body](QWidget* w) { return w->mapTo(&body, QPoint(0, 0)).x(); };
            EXPECT_EQ(left(body.selfTest()), left(body.linkRow())) << compact << " " << result.toStdString();
        }
    }
}

// The line under "ยังต่อไม่ติด?": a passed test with its check symbol, a
// result on at most two lines, the running and idle texts on at most three.
TEST(FTPPageValues, HelpStripTestLine)
{
    const QString longer = QStringLiteral(" — ลองใหม่อีกครั้ง").repeated(12);
    struct Case {
        const char* name;
        bool running;
        QString result;
        QString idle;
        QString text;
        bool mark;
        int lines; // shown at this width
    };
    const QList<Case> cases{
        {"passed", false, QStringLiteral("สำเร็จ — รับไฟล์ได้"), QString(),
         QStringLiteral("ส่งรูปทดสอบผ่าน — เครื่องนี้รับไฟล์ได้ · ต่อไปลองถ่ายจากกล้องจริง"), true, 1},
        {"failed", false, QStringLiteral("ส่งไม่ผ่าน") + longer, QString(),
         QStringLiteral("ผลทดสอบ: ส่งไม่ผ่าน") + longer, false, 2},
        {"running", true, QStringLiteral("กำลังส่งไฟล์ทดสอบ…"), QString(), QStringLiteral("กำลังส่งรูปทดสอบ…"), false, 1},
        {"idle", false, QString(), QStringLiteral("ยังเปิดหน้าเช็คไม่ได้") + longer,
         QStringLiteral("ยังเปิดหน้าเช็คไม่ได้") + longer, false, 3},
    };
    for (const Case& c : cases) {
        FTPPageSnapshot snap = demo(Demo::waiting);
        snap.testRunning = c.running;
        snap.testResult = c.result;
        snap.checkReady = c.idle.isEmpty();
        snap.checkOffReason = c.idle;
        FTPHelpStrip strip(FTPPageActions::none());
        strip.show(snap, 28);
        strip.resize(900, strip.heightForWidth(900) > 0 ? strip.heightForWidth(900) : strip.sizeHint().height());
        strip.QWidget::show();
        QApplication::processEvents();
        EXPECT_EQ(strip.line().toStdString(), c.text.toStdString()) << c.name;
        EXPECT_EQ(strip.lineMarkShown(), c.mark) << c.name;
        TextLabel* line = strip.lineLabel();
        const int lines = (line->height() + 2) / QFontMetrics(line->font()).lineSpacing();
        EXPECT_EQ(lines, c.lines) << c.name << " " << line->height();
    }
}

namespace {

// The rows of `image` within `rect` that hold ink darker than the background.
std::pair<int, int> inkRows(const QImage& image, const QRect& rect)
{
    int top = -1, bottom = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 170) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

int inkRight(const QImage& image, const QRect& rect)
{
    for (int x = rect.right(); x >= rect.left(); --x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 170)
                return x;
        }
    }
    return -1;
}

} // namespace

// Today's figures: a figure stands 6 from its unit however few its digits,
// and the unit sits on the figure's baseline, on the wide and the stacked
// layout at every text size.
TEST(FTPPageValues, LiveFiguresStandBesideTheirUnits)
{
    FTPPageSnapshot snap = demo(Demo::live);
    snap.stats.receivedToday = 8; // a digit with little room either side of it
    snap.stats.drops = 8;
    for (const double s : {UIScale::minimum, 1.0, UIScale::maximum}) {
        for (const double points : {900.0, 1500.0}) {
            Rig rig;
            showAt(rig, snap, points, s);
            FTPLiveInfo* info = rig.card()->liveStage()->info();
            const QImage image = info->grab().toImage();
            for (int i : {0, 2}) {
                const std::string at = std::to_string(i) + " at " + std::to_string(points) + " × " + std::to_string(s);
                TextLabel* value = info->figureValue(i);
                TextLabel* unit = info->figureUnit(i);
                const QRect v(value->mapTo(info, QPoint(0, 0)), value->size());
                const QRect u(unit->mapTo(info, QPoint(0, 0)), unit->size());
                // Drawn ink: the digit's right edge to the unit's left edge.
                const int gap = u.left() - inkRight(image, v);
                EXPECT_GE(gap, int(6 * s)) << at;
                EXPECT_LE(gap, int(6 * s) + 6) << at;
                // "8" and "ครั้ง" stand on the baseline ("รูป" hangs a vowel below it).
                if (i == 2)
                    EXPECT_NEAR(inkRows(image, u).second, inkRows(image, v).second, 2) << at;
            }
        }
    }
    UIScale::shared().setFactor(1.0);
}

// Photos left in the inbox while others are resized: the note under the
// photo count names both, each whole on a line of its own, the second where
// the first one's text begins, on the wide and the stacked layout at every
// text size.
TEST(FTPPageValues, BothFactsOfTheNoteShowWhole)
{
    FTPPageSnapshot snap = FTPPageDemo::make(Demo::live, {QStringLiteral("a.jpg")}, FTPRoute::direct);
    snap.pluginCarried = false;
    snap.stats.leftInInbox = 3;
    snap.stats.pending = 2;
    for (const double s : {UIScale::minimum, 1.0, UIScale::maximum}) {
        for (const double points : {900.0, 1500.0}) {
            const std::string at = std::to_string(points) + " × " + std::to_string(s);
            Rig rig;
            showAt(rig, snap, points, s);
            FTPLiveInfo* info = rig.card()->liveStage()->info();
            const QList<TextLabel*> lines = info->noteLines();
            ASSERT_EQ(lines.size(), 2) << at;
            EXPECT_EQ(lines[0]->text(), QStringLiteral("ค้างในโฟลเดอร์รับรูป 3 รูป")) << at;
            EXPECT_EQ(lines[1]->text(), QStringLiteral("กำลังย่อรูป 2 รูป")) << at;
            for (TextLabel* line : lines)
                EXPECT_TRUE(line->shownWhole()) << line->text().toStdString() << " at " << at;
            EXPECT_EQ(lines[1]->mapTo(info, QPoint(0, 0)).x(), lines[0]->mapTo(info, QPoint(0, 0)).x()) << at;
            EXPECT_GE(lines[1]->mapTo(info, QPoint(0, 0)).y(), lines[0]->mapTo(info, QPoint(0, lines[0]->height())).y())
                << at;
        }
    }
    UIScale::shared().setFactor(1.0);
}

// The route line's arrow and "·" are drawn fainter than its addresses, in
// the tertiary colour; the note's symbol is 12 at every text size.
TEST(FTPPageValues, LiveRouteMarksAndNoteSymbol)
{
    for (const double s : {UIScale::minimum, 1.0, UIScale::maximum}) {
        Rig rig;
        showAt(rig, demo(Demo::live), 1500, s);
        FTPLiveInfo* info = rig.card()->liveStage()->info();
        const Palette look = Palette::of(info);
        EXPECT_EQ(info->routeArrow()->shownColor(), look.tertiary) << s;
        EXPECT_EQ(info->routeDot()->palette().color(info->routeDot()->foregroundRole()), look.tertiary) << s;
        EXPECT_EQ(info->noteSymbol()->sizeHint(), IconLabel(QStringLiteral("clock"), 12).sizeHint()) << s;
    }
    UIScale::shared().setFactor(1.0);
}

// The page lays out for the width it has after every resize, also where a
// scroll bar comes or goes, without waiting for the next snapshot: the live
// stage's photos then fill the width of its card exactly, and the page is
// never wider than its viewport.
TEST(FTPPage, ResizingLaysOutForTheNewWidth)
{
    Rig rig;
    rig.show(demo(Demo::live));
    FTPLiveStage* live = rig.card()->liveStage();
    auto* scroll = rig.page->findChild<QScrollArea*>();
    const auto box = [live](QWidget* w) { return QRect(w->mapTo(live, QPoint(0, 0)), w->size()); };
    const auto settle = [&] {
        rig.settle([&] { return QList<QRect>{box(live->shot()), box(live->thumb(1)), box(live->info())}; });
    };
    const QList<QSize> sizes{{1000, 3000}, {1000, 400}, {1400, 400}, {1400, 3000}, {900, 400}, {2000, 3000}, {1200, 500}, {1090, 500}, {1110, 3000}};
    for (const QSize& size : sizes) {
        rig.page->resize(size);
        settle();
        const std::string at = std::to_string(size.width()) + "×" + std::to_string(size.height());
        EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width()) << at;
        const QRect shot = box(live->shot());
        const int inner = live->width() - 56; // the face's 28 padding either side
        EXPECT_EQ(shot.left(), 28) << at;
        if (live->sideBySide()) {
            EXPECT_NEAR(shot.width(), (inner - 40) * 0.86 / 1.86, 2) << at;
            EXPECT_NEAR(box(live->thumb(3)).right(), shot.right(), 4) << at;
            EXPECT_EQ(box(live->info()).right(), 28 + inner - 1) << at;
        } else {
            EXPECT_NEAR(box(live->thumb(1)).right(), 28 + inner - 1, 2) << at;
            EXPECT_EQ(box(live->info()).right(), 28 + inner - 1) << at;
        }
    }
}

// On the live stage in a wide column the activity card and the card of folds
// stand side by side, both hanging from the top of their row whichever the
// open folds make the taller, and the activity card keeps 1.3 of the 2.3
// parts of the row left beside the 16-point gap.
TEST(FTPPage, LiveCardsHangFromTheTopOfTheirRow)
{
    Rig rig;
    FTPBelow* below = rig.page->below();
    const QStringList folds{QStringLiteral("steps"), QStringLiteral("adv"), QStringLiteral("phone")};
    for (const double size : {UIScale::minimum, 1.0, UIScale::maximum}) {
        UIScale::shared().setFactor(size);
        for (const bool open : {false, true}) {
            for (const QString& fold : folds) {
                if (rig.state.open().contains(fold) != open)
                    rig.state.toggle(fold);
            }
            // Page widths in points: just wide enough to stand side by side,
            // the pictured widths and past the widest column.
            for (const int points : {1080, 1300, 1500, 2000}) {
                rig.page->resize(int(points * size), 900);
                rig.show(demo(Demo::live));
                rig.settle([below] { return QList<QRect>{below->geometry(), below->activityCard()->geometry()}; });
                const std::string at = std::to_string(points) + " pt at " + std::to_string(size)
                                       + (open ? ", folds open" : ", folds closed");
                ASSERT_TRUE(below->sideBySide()) << at;
                const QList<QWidget*> cards = below->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                ASSERT_EQ(cards.size(), 2) << at;
                for (QWidget* card : cards)
                    EXPECT_EQ(card->y(), 0) << card->metaObject()->className() << ", " << at;
                EXPECT_NEAR(below->activityCard()->width(), (below->width() - 16 * size) * 1.3 / 2.3, 1) << at;
            }
        }
    }
    UIScale::shared().setFactor(1.0);
}

// The values a photographer copies by hand show a selection made on them,
// however small they are drawn or cut: the tiles, the values list and the
// phone check's address.
TEST(FTPPageValues, CameraValuesShowTheirSelection)
{
    Rig rig;
    FTPPageSnapshot snap = demo(Demo::waiting);
    snap.macIP = QStringLiteral("192.168.100.200");
    showAt(rig, snap, 900, 1.0);
    FTPValuesList list(FTPPageActions::none());
    list.show(snap);
    list.QWidget::show();
    FTPPhoneBody phone(FTPPageActions::none(), true);
    phone.show(snap);
    phone.resize(420, phone.sizeHint().height()); // the address cut in the middle
    phone.QWidget::show();
    QApplication::processEvents();
    QList<TextLabel*> labels;
    for (int i = 0; i < 4; ++i)
        labels << rig.card()->waitStage()->tile(i)->valueLabel() << list.row(i).value;
    labels << phone.addressLabel();
    for (TextLabel* label : labels) {
        const QImage plain = label->grab().toImage();
        label->setSelection(0, int(label->text().size()));
        const QImage selected = label->grab().toImage();
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x)
                changed += plain.pixel(x, y) != selected.pixel(x, y);
        }
        EXPECT_GT(changed, 100) << label->text().toStdString();
        EXPECT_EQ(label->selectedText(), label->text());
    }
    UIScale::shared().setFactor(1.0);
}
