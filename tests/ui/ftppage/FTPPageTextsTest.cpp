// The FTP page's composed texts: notices, camera values and hints, idle
// facts, advice wording, the activity headline and the fold subtitles.
#include "ui/ftppage/FTPPageTexts.h"

#include "cameras/FTPPageDemo.h"
#include "ftp/FTPPassword.h"

#include <gtest/gtest.h>

namespace {

using Demo = FTPPageDemo::State;
using Kind = FTPPageTexts::Notice::Kind;

// Builds a log entry with a fixed time, so texts made from it do not depend on when the test runs.
// The default address is the one that the known-camera case below registers in cameraKeyByIP, so
// changing one means changing both. The entry's standIn flag is left at its default here.
FTPEvent event(FTPEventKind kind, const QString& ip = QStringLiteral("192.168.1.9"), const QString& detail = {})
{
    FTPEvent e;
    e.time = QDateTime(QDate(2026, 9, 30), QTime(14, 5, 9));
    e.kind = kind;
    e.ip = ip;
    e.detail = detail;
    return e;
}

// The id is derived from the name, so rows with different names get different ids. An average that
// is left out stays unset, which is not the same as zero seconds.
FTPCameraRow camera(const QString& name, CameraSignal signal, qint64 drops = 0, std::optional<double> avg = {})
{
    FTPCameraRow r;
    r.id = QStringLiteral("ip:") + name;
    r.name = name;
    r.signal = signal;
    r.drops = drops;
    r.avgSeconds = avg;
    return r;
}

// Reduces the notices to their kinds and keeps their order. Comparing the result with an expected
// list therefore checks which notices appear, in what sequence, and that no further one slipped
// in.
QList<Kind> kinds(const FTPPageSnapshot& s)
{
    QList<Kind> out;
    for (const auto& n : FTPPageTexts::notices(s))
        out.append(n.kind);
    return out;
}

} // namespace

// A table checks which notices appear, then single snapshots check their wording. Each row starts
// from the same calm page and changes only what its name mentions, so the first row, with no edit
// and no notices, is the baseline the others rest on.
TEST(FTPPageTexts, NoticesFollowTheirConditions)
{
    using Stage = FTPPageSnapshot::Stage;
    struct Case {
        const char* name;
        // Changes the fresh snapshot in place. Fields it does not touch keep the demo's values, so
        // the port-busy rows rely on the demo having an open port.
        std::function<void(FTPPageSnapshot&)> edit;
        QList<Kind> expected;
    };
    const QList<Case> cases{
        {"calm waiting", [](FTPPageSnapshot&) {}, {}},
        {"direct send off", [](FTPPageSnapshot& s) { s.directSendOff = true; }, {Kind::directSendOff}},
        {"login failed while waiting", [](FTPPageSnapshot& s) { s.loginProblem = event(FTPEventKind::loginFailed); },
         {Kind::login}},
        {"login failed while off", [](FTPPageSnapshot& s) {
             // The same failed login that raises a notice while waiting raises none once the stage
             // is off.
             s.stage = Stage::off;
             s.loginProblem = event(FTPEventKind::loginFailed);
         }, {}},
        {"login failed live from a known camera", [](FTPPageSnapshot& s) {
             s.stage = Stage::live;
             s.loginProblem = event(FTPEventKind::loginFailed);
             s.cameraKeyByIP.insert(QStringLiteral("192.168.1.9"), QStringLiteral("ip:192.168.1.9"));
         }, {}},
        {"port busy, another port listens", [](FTPPageSnapshot& s) { s.portBusy = true; }, {Kind::portBusy}},
        {"port busy, nothing listens: the card explains", [](FTPPageSnapshot& s) {
             // With no port open, the strip stays empty altogether: the busy port is not
             // announced, and neither is the failed login set beside it.
             s.portBusy = true;
             s.ports.clear();
             s.loginProblem = event(FTPEventKind::loginFailed);
         }, {}},
        {"port 21 missing", [](FTPPageSnapshot& s) { s.ports = {2121}; }, {Kind::port21}},
        {"error hidden while the port is busy", [](FTPPageSnapshot& s) {
             // Both conditions hold here, yet only the busy port is expected. The next row sets
             // the error alone and shows that it does appear by itself.
             s.portBusy = true;
             s.errorText = QStringLiteral("ผิดพลาด");
         }, {Kind::portBusy}},
        {"error", [](FTPPageSnapshot& s) { s.errorText = QStringLiteral("ผิดพลาด"); }, {Kind::error}},
        {"password note under the password tile", [](FTPPageSnapshot& s) { s.passwordNote = QStringLiteral("n"); },
         {}},
        {"password note without the tile", [](FTPPageSnapshot& s) {
             // The note is the same as in the row before; only the stage differs. While waiting it
             // has a place under the password tile, and once live it moves to the notice strip.
             s.stage = Stage::live;
             s.passwordNote = QStringLiteral("n");
         }, {Kind::password}},
    };
    for (const Case& c : cases) {
        FTPPageSnapshot s = FTPPageDemo::make(Demo::waiting);
        // Cleared before the edit, so a login notice can only come from the row's own edit and not
        // from the demo.
        s.loginProblem.reset();
        c.edit(s);
        EXPECT_EQ(kinds(s), c.expected) << c.name;
    }

    FTPPageSnapshot s = FTPPageDemo::make(Demo::waiting);
    // Port 21 is gone and 2121 remains. The port to type into the camera is written with five
    // digits, so 2121 becomes 02121, while the missing port is named plainly as 21.
    s.ports = {2121};
    const auto n = FTPPageTexts::notices(s);
    // Fatal on purpose: the lines below index the first element, which an empty list does not
    // have.
    ASSERT_EQ(n.size(), 1);
    EXPECT_EQ(n[0].title, QStringLiteral("เปิดพอร์ต 21 ไม่ได้ — ยังรับได้ที่พอร์ต 02121"));
    EXPECT_EQ(n[0].detail, QStringLiteral("แก้ช่อง Port ในกล้องเป็น 02121"));
    s.portDenied = true; // a normal user, and the computer keeps port 21 for root
    const auto denied = FTPPageTexts::notices(s);
    ASSERT_EQ(denied.size(), 1);
    // The denial changes the words and not the kind. The same notice now asks for permission, and
    // its detail still offers 02121 as the other way.
    EXPECT_EQ(denied[0].kind, FTPPageTexts::Notice::Kind::port21);
    EXPECT_EQ(denied[0].title, QStringLiteral("เครื่องนี้ยังไม่ให้สิทธิ์แอพเปิดพอร์ต 21 — ยังรับได้ที่พอร์ต 02121"));
    EXPECT_EQ(denied[0].detail, QStringLiteral("ให้สิทธิ์ด้วยการเปิดแอพผ่าน ./run.sh (ใส่รหัส sudo) แล้วแอพจะเปิดพอร์ต 21 "
                                               "เองในครึ่งนาที · หรือแก้ช่อง Port ในกล้องเป็น 02121"));

    s = FTPPageDemo::make(Demo::waiting);
    s.stage = Stage::live;
    // This address is not the one used in the live row of the table. The refusal is therefore put
    // down to another camera, and the detail speaks of that camera's settings.
    s.loginProblem = event(FTPEventKind::loginFailed, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(FTPPageTexts::notices(s).first().detail,
              QStringLiteral("กล้องอีกตัวมาถึงเครื่องนี้แล้ว แต่ล็อกอินไม่ผ่าน — เช็คช่อง 3–4 ในกล้องตัวนั้น"));
}

// While a stand-in password serves (the keyring could not be read), a
// camera whose password is refused is not to blame: the strip and the
// password tile say that the keyring is locked and that unlocking it brings
// the cameras' password back; once it is unlocked, a refusal from that time
// still does not blame the camera. A wrong user name is still the camera's.
TEST(FTPPageTexts, AStandInPasswordBlamesTheLockedKeyringNotTheCamera)
{
    using Stage = FTPPageSnapshot::Stage;
    const QString title = QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้");
    const QString detail = QStringLiteral(
        "ปลดล็อกที่เก็บรหัสผ่าน (ปกติใช้รหัสผ่านเข้าเครื่อง) แล้วรหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง");
    const QString hint =
        QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ปลดล็อกแล้วรหัสของกล้องจะกลับมาเอง");
    // Builds a refusal whose detail carries the user name the camera sent, in brackets. The rows
    // for vorbel and anonymous differ in nothing but this text, so the name inside it decides
    // whether the camera is blamed. An empty name leaves the brackets out, and then no wrong name
    // can be claimed.
    const auto refused = [](const char* user) {
        return event(FTPEventKind::loginFailed, QStringLiteral("192.168.1.9"),
                     QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง") + (*user ? QStringLiteral(" (ชื่อผู้ใช้ที่กล้องส่งมา: ")
                                                                           + QString::fromUtf8(user) + QLatin1Char(')')
                                                                     : QString()));
    };
    // Refused while a stand-in served; the snapshot may be from after.
    const auto whileStandIn = [&refused](const char* user) {
        // The flag on the event tells what served when the login was refused, and passwordStandIn
        // on the snapshot tells what serves now. The two can differ once the keyring is unlocked.
        FTPEvent e = refused(user);
        e.standIn = true;
        return e;
    };
    struct Case {
        const char* name;
        Stage stage;
        std::optional<FTPEvent> login;
        // Goes into the snapshot only. The flag on the event is set separately, by whileStandIn.
        bool standIn;
        QList<Kind> expected;
    };
    const QList<Case> cases{
        {"password refused", Stage::waiting, refused("vorbel"), true, {Kind::password}},
        {"password refused, name in capitals", Stage::waiting, refused("VORBEL"), true, {Kind::password}},
        {"refused without a user name", Stage::waiting, refused(""), true, {Kind::password}},
        {"no camera yet", Stage::waiting, std::nullopt, true, {Kind::password}},
        {"another camera, live", Stage::live, refused("vorbel"), true, {Kind::password}},
        {"switched off", Stage::off, std::nullopt, true, {Kind::password}},
        {"wrong user name", Stage::waiting, refused("anonymous"), true, {Kind::login, Kind::password}},
        {"the keyring's own password refused", Stage::waiting, refused("vorbel"), false, {Kind::login}},
        {"refused while the stand-in served, unlocked since", Stage::waiting, whileStandIn("vorbel"), false, {}},
        {"wrong user name while the stand-in served, unlocked since", Stage::waiting, whileStandIn("anonymous"), false,
         {Kind::login}},
    };
    for (const Case& c : cases) {
        // Names the row in each failure below, which matters because the same checks run for all
        // rows.
        SCOPED_TRACE(c.name);
        FTPPageSnapshot s = FTPPageDemo::make(Demo::waiting);
        s.stage = c.stage;
        // Assigns the whole optional, so a row with no login also clears whatever the demo had
        // set.
        s.loginProblem = c.login;
        s.passwordStandIn = c.standIn;
        s.passwordNote = c.standIn ? QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่") : QString();
        const QList<FTPPageTexts::Notice> notices = FTPPageTexts::notices(s);
        EXPECT_EQ(kinds(s), c.expected);
        for (const FTPPageTexts::Notice& n : notices) {
            // Only the password notice has fixed wording here. Login notices are checked by kind
            // and by the title check below.
            if (n.kind == Kind::password) {
                EXPECT_EQ(n.title, title);
                EXPECT_EQ(n.detail, detail);
            }
            EXPECT_FALSE(n.title.contains(QStringLiteral("เช็ครหัสในกล้อง")) && c.standIn) << n.title.toStdString();
        }
        EXPECT_EQ(FTPPageTexts::passwordHint(s) == hint, c.standIn);
    }
}

// A stand-in that serves because the keyring is out of reach (a start
// without a secret service, where a keyring kept the password) says so: the
// strip and the password tile tell that the cameras' password comes back
// with the password store and that the camera's password stays as it is.
// A locked keyring keeps its own texts.
TEST(FTPPageTexts, AStandInSaysWhetherTheKeyringIsLockedOrOutOfReach)
{
    const struct {
        const char* name;
        // Each reason has its own title, detail and hint. A new reason needs a row here with all
        // three texts.
        StandInReason reason;
        QString note;
        QString title;
        QString detail;
        QString hint;
    } cases[] = {
        {"locked", StandInReason::locked, FTPPassword::standInNote,
         QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้"),
         QStringLiteral("ปลดล็อกที่เก็บรหัสผ่าน (ปกติใช้รหัสผ่านเข้าเครื่อง) แล้วรหัสเดิมของกล้องจะกลับมาเอง — "
                        "ไม่ต้องแก้รหัสในกล้อง"),
         QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ปลดล็อกแล้วรหัสของกล้องจะกลับมาเอง")},
        {"out of reach", StandInReason::unreachable, FTPPassword::unreachableNote,
         QStringLiteral("ติดต่อที่เก็บรหัสผ่านของเครื่องนี้ไม่ได้ — กล้องจึงยังล็อกอินไม่ได้"),
         QStringLiteral("ที่เก็บรหัสผ่านกลับมาทำงานเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง"),
         QStringLiteral("ติดต่อที่เก็บรหัสผ่านไม่ได้ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — "
                        "ที่เก็บรหัสผ่านกลับมาแล้วรหัสของกล้องจะกลับมาเอง")},
        {"no answer", StandInReason::noAnswer, FTPPassword::noAnswerNote,
         QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ไม่ตอบ — กล้องจึงยังล็อกอินไม่ได้"),
         QStringLiteral("ที่เก็บรหัสผ่านตอบเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง"),
         QStringLiteral("ที่เก็บรหัสผ่านไม่ตอบ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — "
                        "ที่เก็บรหัสผ่านตอบแล้วรหัสของกล้องจะกลับมาเอง")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FTPPageSnapshot s = FTPPageDemo::make(Demo::keyringLocked);
        s.passwordStandInReason = c.reason;
        s.passwordNote = c.note;
        const QList<FTPPageTexts::Notice> notices = FTPPageTexts::notices(s);
        // Must be fatal, since first() below needs a non-empty list. A failure here ends the whole
        // test, so later rows are not run.
        ASSERT_EQ(kinds(s), QList<Kind>{Kind::password});
        EXPECT_EQ(notices.first().title, c.title);
        EXPECT_EQ(notices.first().detail, c.detail);
        EXPECT_EQ(FTPPageTexts::passwordHint(s), c.hint);
    }
}

// One snapshot is changed step by step, and each check builds on the changes before it. Moving a
// block changes what the later checks see.
TEST(FTPPageTexts, CameraValuesAndHints)
{
    FTPPageSnapshot s = FTPPageDemo::make(Demo::waiting);
    // Without an address the first camera value becomes a dash, and without a subnet prefix the
    // address hint falls back to asking for the same Wi-Fi.
    s.macIP.reset();
    s.subnetPrefix.reset();
    // Port 21 becomes the camera value, padded to 00021. The other two go into the port hint in
    // ascending order, 02021 before 02121, although they are listed the other way round here.
    s.ports = {21, 2121, 2021};
    // Five characters, yet the camera values show eight bullets, so the mask does not give the
    // length away. The hint is where the real count appears.
    s.password = QStringLiteral("abcde");
    EXPECT_EQ(FTPPageTexts::cameraValues(s),
              (QStringList{"—", "00021", s.username, QString(8, QChar(0x2022))}));
    // The tip joins address, port and user name and stops there; the password is left out even in
    // its masked form.
    EXPECT_EQ(FTPPageTexts::cameraValuesTip(s), QStringLiteral("ค่าที่กรอกในกล้อง: — · 00021 · ") + s.username);
    EXPECT_EQ(FTPPageTexts::addressHint(s), QStringLiteral("ต่อเครื่องนี้เข้า Wi-Fi วงเดียวกับกล้อง"));
    EXPECT_EQ(FTPPageTexts::portHint(s), QStringLiteral("หรือ 02021 หรือ 02121 ก็ได้"));
    EXPECT_EQ(FTPPageTexts::passwordHint(s), QStringLiteral("5 ตัว · กดรูปตาเพื่อดู"));
    s.showPassword = true;
    EXPECT_EQ(FTPPageTexts::passwordHint(s), QStringLiteral("5 ตัว · กดรูปตาเพื่อซ่อน"));
    // A note takes the place of the count and the show or hide advice, even though showPassword is
    // still on.
    s.passwordNote = QStringLiteral("เก็บไว้ในไฟล์");
    EXPECT_EQ(FTPPageTexts::passwordHint(s), QStringLiteral("เก็บไว้ในไฟล์"));
    // The prefix already ends in a dot, so the hint only has to add an x for the last part.
    s.subnetPrefix = QStringLiteral("192.168.1.");
    EXPECT_EQ(FTPPageTexts::addressHint(s), QStringLiteral("กล้องต้องอยู่วง 192.168.1.x"));
    // With a single open port there is no alternative to offer, so the hint insists on this
    // number. With the list empty, below, it asks to wait instead.
    s.ports = {2121};
    EXPECT_EQ(FTPPageTexts::portHint(s), QStringLiteral("ช่อง Port ในกล้องต้องเป็นเลขนี้"));
    s.ports.clear();
    EXPECT_EQ(FTPPageTexts::portHint(s), QStringLiteral("ยังเปิดพอร์ตไม่ได้ — รอแอพเปิดให้ก่อน"));
}

TEST(FTPPageTexts, IdleFacts)
{
    // Without camera rows the facts come from the statistics alone: last connection, last photo
    // and today's count.
    FTPPageSnapshot s;
    const QDate day(2026, 9, 30);
    s.stats.lastConnectedAt = QDateTime(day, QTime(9, 5));
    s.stats.lastReceived = QDateTime(day, QTime(9, 7));
    s.stats.receivedToday = 12;
    EXPECT_EQ(FTPPageTexts::idleFacts(s), QStringLiteral("ต่อล่าสุด 09:05 · รับรูปล่าสุด 09:07 · วันนี้รับแล้ว 12 รูป"));

    FTPCameraRow a = camera(QStringLiteral("กล้อง A"), CameraSignal::good);
    a.id = QStringLiteral("a");
    a.model = QStringLiteral("Z6");
    // Camera A was seen at 10:02 and B at 09:58, so A leads the line with its model in brackets.
    // That time comes from the row; the 09:05 still held in the statistics is no longer shown. B
    // is then the one other camera counted at the end.
    a.lastSeen = QDateTime(day, QTime(10, 2));
    FTPCameraRow b = camera(QStringLiteral("กล้อง B"), CameraSignal::good);
    b.id = QStringLiteral("b");
    b.lastSeen = QDateTime(day, QTime(9, 58));
    b.lastReceived = QDateTime(day, QTime(9, 58));
    s.cameras = {a, b};
    // Equals the time in B's row, and the expected text names B beside it. A has received nothing,
    // so the newest connection and the newest photo belong to different cameras.
    s.stats.lastReceived = QDateTime(day, QTime(9, 58));
    // A count of zero drops its part of the line instead of showing 0 photos.
    s.stats.receivedToday = 0;
    EXPECT_EQ(FTPPageTexts::idleFacts(s),
              QStringLiteral("กล้อง A (Z6) ต่อล่าสุด 10:02 · รับรูปล่าสุด 09:58 (กล้อง B) · กล้องอื่นวันนี้อีก 1 ตัว"));
}

// The note under today's count: photos an earlier Lightroom route left in
// the inbox were never resized, so the direct route shows them as waiting.
// Without a carried plug-in they wait for the photographer's own program.
TEST(FTPPageTexts, ReceivedNoteTellsWhatStillWaits)
{
    using Note = FTPPageTexts::Note;
    // The two usual shapes of the note: an orange clock for work still open and a green checkmark
    // for work done. Rows that need the photographer spell out their own Note with a warning
    // triangle.
    const auto waiting = [](const char* text) { return Note{QStringLiteral("clock"), QString::fromUtf8(text), Tint::orange}; };
    const auto done = [](const char* text) { return Note{QStringLiteral("checkmark"), QString::fromUtf8(text), Tint::green}; };
    struct Case {
        const char* name;
        FTPRoute route;
        qint64 received, pending, left;
        // An empty value means that no note is shown at all, which differs from a note with empty
        // text.
        std::optional<Note> expected;
        // Most rows leave the last two fields at true. As the values are positional, a row that
        // needs counted to be false has to write carried as well.
        bool carried = true;
        bool counted = true; // the inbox's listing is in
    };
    // On the direct route pending counts photos being resized, and on the Lightroom route it
    // counts photos waiting to be picked up. With 2 pending and 3 left on the direct route, a
    // carried plug-in gives the resizing note alone; without one the 3 left behind lead and the
    // resizing moves to the note's last field. Photos left over show a note even when nothing was
    // received today.
    const QList<Case> cases{
        {"nothing today", FTPRoute::direct, 0, 0, 0, std::nullopt},
        {"direct, all resized", FTPRoute::direct, 5, 0, 0, done("ย่อรูปครบแล้ว")},
        {"direct, resizing", FTPRoute::direct, 5, 2, 0, waiting("กำลังย่อรูป 2 รูป")},
        {"direct, left in the inbox", FTPRoute::direct, 5, 0, 1, waiting("รอ Lightroom หยิบ 1 รูป")},
        {"direct, left in the inbox, none today", FTPRoute::direct, 0, 0, 3, waiting("รอ Lightroom หยิบ 3 รูป")},
        {"direct, resizing and left", FTPRoute::direct, 5, 2, 3, waiting("กำลังย่อรูป 2 รูป")},
        {"lightroom, waiting", FTPRoute::lightroom, 5, 4, 0, waiting("รอ Lightroom หยิบ 4 รูป")},
        {"lightroom, all picked", FTPRoute::lightroom, 5, 0, 0, done("Lightroom หยิบครบ")},
        {"no plug-in, waiting", FTPRoute::lightroom, 5, 3, 0, waiting("รอโปรแกรมแต่งรูป export 3 รูป"), false},
        {"no plug-in, all taken", FTPRoute::lightroom, 5, 0, 0, done("โปรแกรมแต่งรูปหยิบครบ"), false},
        // Nothing on the direct route sends them: they need the photographer.
        {"no plug-in, direct, left in the inbox", FTPRoute::direct, 5, 0, 2,
         Note{QStringLiteral("exclamationmark.triangle"), QStringLiteral("ค้างในโฟลเดอร์รับรูป 2 รูป"), Tint::orange}, false},
        {"no plug-in, direct, all resized", FTPRoute::direct, 5, 0, 0, done("ย่อรูปครบแล้ว"), false},
        // Other photos being resized never hide those that need the photographer.
        {"no plug-in, direct, resizing and left", FTPRoute::direct, 5, 2, 3,
         Note{QStringLiteral("exclamationmark.triangle"), QStringLiteral("ค้างในโฟลเดอร์รับรูป 3 รูป"), Tint::orange,
              QStringLiteral("กำลังย่อรูป 2 รูป")},
         false},
        // Before the inbox is counted nothing is said of it: neither that
        // photos wait there nor that none do.
        {"lightroom, inbox not counted yet", FTPRoute::lightroom, 5, 0, 0, std::nullopt, true, false},
        {"no plug-in, inbox not counted yet", FTPRoute::lightroom, 5, 3, 0, std::nullopt, false, false},
        {"no plug-in, direct, inbox not counted yet", FTPRoute::direct, 5, 0, 0, done("ย่อรูปครบแล้ว"), false, false},
        {"no plug-in, direct, resizing, inbox not counted yet", FTPRoute::direct, 5, 2, 0, waiting("กำลังย่อรูป 2 รูป"),
         false, false},
    };
    for (const Case& c : cases) {
        // A new snapshot for each row, so no count from the row before can leak in.
        FTPPageSnapshot s;
        s.route = c.route;
        s.pluginCarried = c.carried;
        s.stats.receivedToday = c.received;
        s.stats.pending = c.pending;
        s.stats.leftInInbox = c.left;
        s.stats.inboxCounted = c.counted;
        EXPECT_EQ(FTPPageTexts::receivedNote(s), c.expected) << c.name;
    }
}

TEST(FTPPageTexts, AdviceFollowsEachCamerasOwnSignal)
{
    // U+2060 is an invisible word joiner that forbids a line break inside the word. If it is lost,
    // the comparison fails although both texts look the same on screen.
    const QString router = QStringLiteral("เรา") + QChar(0x2060) + QStringLiteral("เตอร์");
    struct Case {
        QList<FTPCameraRow> cams;
        CameraSignal overall;
        QString advice;
        QString title;
    };
    // With no cameras listed, the overall signal decides. Once cameras are listed, their own
    // signal does: A is weak under a fair overall link and gets the weak advice, while A and B are
    // fair under a weak link and get the fair one. The title names a single camera, but with two
    // it stays general.
    const QList<Case> cases{
        {{}, CameraSignal::weak, QStringLiteral("สัญญาณอ่อน — ขยับกล้องให้ใกล้เราเตอร์/hotspot"),
         QStringLiteral("ทำไมถึงขึ้นว่าสัญญาณอ่อน")},
        {{}, CameraSignal::fair, QStringLiteral("สัญญาณพอใช้ — ถ้าส่งช้า ขยับกล้องให้ใกล้เราเตอร์"),
         QStringLiteral("ทำไมถึงขึ้นว่าสัญญาณพอใช้")},
        {{camera(QStringLiteral("กล้อง A"), CameraSignal::weak)}, CameraSignal::fair,
         QStringLiteral("กล้อง A: สัญญาณอ่อน — ขยับกล้องให้ใกล้") + router + QStringLiteral("/hotspot"),
         QStringLiteral("ทำไม กล้อง A ถึงขึ้นว่าสัญญาณอ่อน")},
        // The overall link is weak, but the listed cameras are only fair.
        {{camera(QStringLiteral("กล้อง A"), CameraSignal::fair), camera(QStringLiteral("กล้อง B"), CameraSignal::fair)},
         CameraSignal::weak, QStringLiteral("กล้อง A, กล้อง B: สัญญาณพอใช้ — ถ้าส่งช้า ขยับกล้องให้ใกล้") + router,
         QStringLiteral("ทำไมถึงขึ้นว่าสัญญาณพอใช้")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FTPPageTexts::advice(c.cams, c.overall), c.advice);
        EXPECT_EQ(FTPPageTexts::whyTitle(c.cams, c.overall), c.title);
    }

    // Used first with no cameras, where the totals fill the line and the missing average becomes a
    // dash. With a camera row the line starts with its name and shows that row's own average, 12.4
    // written as 12.
    FTPStats stats;
    stats.drops = 3;
    EXPECT_EQ(FTPPageTexts::whyLines({}, stats),
              QStringList{QStringLiteral("วันนี้หลุด 3 ครั้ง · เฉลี่ย — วิ/รูป (ปกติไม่เกิน 10)")});
    EXPECT_EQ(FTPPageTexts::whyLines({camera(QStringLiteral("A"), CameraSignal::weak, 3, 12.4)}, stats),
              QStringList{QStringLiteral("A วันนี้หลุด 3 ครั้ง · เฉลี่ย 12 วิ/รูป (ปกติไม่เกิน 10)")});
}

TEST(FTPPageTexts, NumbersAndTestLines)
{
    // Values below ten keep one decimal and values from ten up have none. The choice is made
    // before rounding: 9.96 is below ten, so it becomes 10.0, while 10.0 itself becomes 10.
    const QList<std::pair<std::optional<double>, QString>> seconds{
        {std::nullopt, "—"}, {9.96, "10.0"}, {10.4, "10"}, {3.44, "3.4"}, {10.0, "10"}};
    for (const auto& [value, text] : seconds)
        EXPECT_EQ(FTPPageTexts::secondsText(value), text);

    FTPPageSnapshot s;
    // With no test running and no result yet, the caller's own idle text comes back unchanged.
    EXPECT_EQ(FTPPageTexts::testLine(s, QStringLiteral("idle")).text, QStringLiteral("idle"));
    s.testRunning = true;
    // The progress text that was set speaks of a test file, but the line shown speaks of a test
    // photo, so it is not passed through as it stands. While the test runs, testResult stays empty
    // although this text is set.
    s.testResult = QStringLiteral("กำลังส่งไฟล์ทดสอบ…");
    EXPECT_EQ(FTPPageTexts::testLine(s, QStringLiteral("idle")).text, QStringLiteral("กำลังส่งรูปทดสอบ…"));
    EXPECT_TRUE(FTPPageTexts::testResult(s).text.isEmpty());
    s.testRunning = false;
    // A result that is not a success is quoted after a short lead, in orange and without a symbol.
    s.testResult = QStringLiteral("ตู้รับไฟล์ยังไม่เปิด");
    // A result keeps to two lines; a passed test leads with its check symbol.
    EXPECT_EQ(FTPPageTexts::testLine(s, {}),
              (FTPPageTexts::Line{QStringLiteral("ผลทดสอบ: ตู้รับไฟล์ยังไม่เปิด"), Tint::orange, {}, 2}));
    // Only the result text changes from the failed check to this one, so passing is read from the
    // text itself. Rewording the success message where it is produced can therefore turn a passed
    // test into a failed one here.
    s.testResult = QStringLiteral("สำเร็จ — รับไฟล์ได้");
    EXPECT_EQ(FTPPageTexts::testLine(s, {}),
              (FTPPageTexts::Line{QStringLiteral("ส่งรูปทดสอบผ่าน — เครื่องนี้รับไฟล์ได้ · ต่อไปลองถ่ายจากกล้องจริง"),
                                  Tint::green, QStringLiteral("checkmark.circle.fill"), 2}));
    // The short form drops the explanation and the symbol and keeps only the verdict and its
    // colour.
    EXPECT_EQ(FTPPageTexts::testResult(s), (FTPPageTexts::Line{QStringLiteral("ผลทดสอบ: ผ่าน"), Tint::green}));

    s.lastCheckAt = QDateTime(QDate(2026, 9, 30), QTime(14, 20));
    EXPECT_EQ(FTPPageTexts::lastCheck(s, true), QStringLiteral("เช็คล่าสุด 14:20 — ผ่าน"));
    // A known sender adds its address to the last check. The phone's line, below, says that it
    // came from a phone and leaves the address out.
    s.lastCheckFrom = QStringLiteral("192.168.1.33");
    EXPECT_EQ(FTPPageTexts::lastCheck(s, true), QStringLiteral("เช็คล่าสุด 14:20 จาก 192.168.1.33 — ผ่าน"));
    EXPECT_EQ(FTPPageTexts::phoneText(s).text, QStringLiteral("เช็คล่าสุด 14:20 จากมือถือ — ผ่าน"));
}

TEST(FTPPageTexts, HeadlineAndFoldSubtitles)
{
    FTPPageSnapshot s;
    EXPECT_EQ(FTPPageTexts::activityText(s).text, QStringLiteral("ยังไม่มีกล้องต่อเข้ามา · ต่อได้เมื่อไร จะขึ้นตรงนี้ทันที"));
    // All entries made by event() carry the same time, so their place in the list and their kind
    // decide, not the clock. The failed login stands second and still becomes the headline, and it
    // colours the activity line orange.
    s.events = {event(FTPEventKind::disconnect), event(FTPEventKind::loginFailed)};
    EXPECT_EQ(FTPPageTexts::headline(s)->kind, FTPEventKind::loginFailed);
    EXPECT_EQ(FTPPageTexts::activityText(s).color, Tint::orange);
    // An upload in the second place does not displace the disconnect as the failed login did, so
    // being second is not enough; the kind matters.
    s.events = {event(FTPEventKind::disconnect), event(FTPEventKind::upload, {}, QStringLiteral("a.jpg · 10 KB"))};
    EXPECT_EQ(FTPPageTexts::headline(s)->kind, FTPEventKind::disconnect);
    s.events = {event(FTPEventKind::disconnect)};
    EXPECT_EQ(FTPPageTexts::headline(s)->kind, FTPEventKind::disconnect);

    s.route = FTPRoute::direct;
    // With the job name empty, the subtitle falls back to FTP as the name.
    s.job.clear();
    EXPECT_EQ(FTPPageTexts::advancedText(s), QStringLiteral("รูปไปทาง: ส่งขึ้นคลาวด์เลย · ชื่องาน FTP · รหัสผ่าน"));
    s.route = FTPRoute::lightroom;
    // On the Lightroom route the folder takes the place of the job name, and only the last part of
    // the path is shown: FTP_IN.
    s.inboxDir = QStringLiteral("/home/photo/Pictures/FTP_IN");
    EXPECT_EQ(FTPPageTexts::advancedText(s), QStringLiteral("รูปไปทาง: ผ่าน Lightroom · โฟลเดอร์ FTP_IN · รหัสผ่าน"));
}
