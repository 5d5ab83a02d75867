/*
 * Checks how StatusSummary::make() boils the engine, the alarms and the FTP server down to one
 * headline with its advice. Several causes can hold at once, so most of the work is in their
 * order: some inputs carry two problems, and the expected title shows which one must win. Alarms
 * come in as a list with optional replacement texts, while warnings are worked out from the views.
 * The last test builds summaries directly, to check the colour and symbol apart from those rules.
 */
#include "cameras/FTPPageInputs.h"
#include "status/StatusSummary.h"

#include <gtest/gtest.h>

namespace {

using K = AlertKind;
using L = LightLevel;

// Healthy in each check set here, with free disk space left unmeasured. The cases start from this
// and break one or two things.
EngineView ready()
{
    EngineView e;
    e.running = true;
    e.health.plugin = Health::State::ok;
    e.health.folder = Health::State::ok;
    e.health.net = Health::State::ok;
    e.health.cloud = Health::State::ok;
    return e;
}

FTPServerView ftpOn(FTPRoute route, FTPPortState port = FTPPortState::ok)
{
    FTPServerView f;
    f.enabled = true;
    f.route = route;
    f.portState = port;
    // Set even when the port is fine, so the ready cases on the direct route also prove that this
    // text stays hidden until the port fails.
    f.portError = QStringLiteral("port text");
    return f;
}

} // namespace

TEST(StatusSummary, RulesInPriorityOrder)
{
    struct Case {
        const char* name;
        EngineView e;
        QList<K> alerts;
        // Empty means no receiver, and is handed to make() as a null pointer.
        std::optional<FTPServerView> ftp;
        QMap<K, AlertText> text;
        L level;
        QString title;
        QString fix;
        // True only for the rows where an alarm remains after filtering. A missing folder is also
        // bad, yet raises no alarm.
        bool alarm = false;
    };
    const FTPServerView direct = ftpOn(FTPRoute::direct);
    const FTPServerView busy = ftpOn(FTPRoute::lightroom, FTPPortState::busy);
    FTPServerView unkept = ftpOn(FTPRoute::direct);
    // The receiver itself works; only the note about storing the password is set, and that alone
    // must replace the ready headline.
    unkept.passwordStoreError = QStringLiteral("password note");
    EngineView off = ready();
    off.running = false;
    EngineView offNoFolder = off;
    // Both switched off and without a folder: the off switch must be named, and the level stays a
    // warning although a missing folder alone is bad.
    offNoFolder.health.folder = Health::State::bad;
    EngineView noFolder = ready();
    noFolder.health.folder = Health::State::bad;
    // The mismatch is added so that this case also proves the missing folder comes before it.
    noFolder.pluginMismatch = true;
    EngineView mismatch = ready();
    mismatch.pluginMismatch = true;
    mismatch.health.net = Health::State::bad;
    EngineView netBad = ready();
    netBad.health.cloud = Health::State::bad;
    // The failed pass is set as well, but the cloud trouble must be named instead.
    netBad.lastError = QStringLiteral("x");
    EngineView lastError = ready();
    lastError.lastError = QStringLiteral("x");
    // Only 10 bytes free, far below the disk limit, yet the failed pass still comes first.
    lastError.health.diskFree = 10;
    EngineView diskLow = ready();
    // 2147483647 bytes, one short of 2 GiB, so just inside the advice's "less than 2 GB". The LL
    // suffix keeps the shift from overflowing an int.
    diskLow.health.diskFree = (1LL << 31) - 1;
    // No measurement must not be taken for a full disk.
    EngineView diskUnknown = ready();
    EngineView pluginWarn = ready();
    pluginWarn.health.plugin = Health::State::warn;
    pluginWarn.health.pluginText = QStringLiteral("เงียบ");
    EngineView pluginStopped = pluginWarn;
    // An explicit false gives the headline for a stopped plug-in; left unset, as in pluginWarn, it
    // gives the one for a plug-in that is not watching.
    pluginStopped.health.pluginWatching = false;
    EngineView noLog = pluginWarn;
    // This exact text selects the headline for a missing log, ahead of the general plug-in
    // warning.
    noLog.health.pluginText = QStringLiteral("ไม่พบ log ปลั๊กอิน");
    EngineView noPlugin = noLog; // a build without the plug-in, none installed
    // The warning and the missing log text remain from noLog, so only this flag can silence them.
    noPlugin.health.pluginPossible = false;
    const QString upFix = AlertKinds::fix(K::upload);
    const QString lrFix = QStringLiteral("รูปใหม่จะยังไม่ถูกส่ง · เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel");

    // With three alarms the first one listed gives the title, and the advice ends by counting the
    // other two. On the direct route the plug-in alarm is dropped before that count: plug-in and
    // upload together leave one alarm, so no count is added. Alarms dropped this way leave the
    // ready headline.
    const std::vector<Case> cases{
        {"three alarms", ready(), {K::upload, K::disk, K::device}, {}, {}, L::bad, AlertKinds::title(K::upload),
         upFix + QStringLiteral(" · และอีก 2 เรื่อง"), true},
        {"web texts replace the kind's", ready(), {K::studio}, {}, {{K::studio, {QStringLiteral("T"), QStringLiteral("F")}}},
         L::bad, QStringLiteral("T"), QStringLiteral("F"), true},
        {"direct route drops the plug-in alarm", ready(), {K::plugin}, direct, {}, L::ok, QStringLiteral("พร้อมใช้งาน"), {}},
        {"direct route, plug-in and upload", ready(), {K::plugin, K::upload}, direct, {}, L::bad,
         AlertKinds::title(K::upload), upFix, true},
        {"port busy beats auto-send off", off, {}, busy, {}, L::warn, QStringLiteral("ตู้รับไฟล์ FTP เปิดพอร์ตไม่ได้"),
         QStringLiteral("port text")},
        {"auto-send off beats a missing folder", offNoFolder, {}, {}, {}, L::warn, QStringLiteral("ส่งอัตโนมัติปิดอยู่"),
         QStringLiteral("รูปใหม่จะรอในเครื่อง · เปิดสวิตช์ ส่งอัตโนมัติ เพื่อส่งขึ้นคลาวด์")},
        {"missing folder", noFolder, {}, {}, {}, L::bad, QStringLiteral("ไม่พบโฟลเดอร์ต้นทาง"),
         QStringLiteral("เสียบดิสก์ หรือเลือกโฟลเดอร์ใหม่ในหน้า การส่งรูป")},
        {"plug-in folder mismatch beats the network", mismatch, {}, {}, {}, L::warn,
         QStringLiteral("ปลั๊กอินส่งรูปไปคนละโฟลเดอร์"), QStringLiteral("รูปจะไม่ขึ้นคลาวด์ · กด ใช้โฟลเดอร์เดียวกับปลั๊กอิน")},
        {"cloud bad", netBad, {}, {}, {}, L::warn, QStringLiteral("เชื่อมต่อคลาวด์ไม่ได้ชั่วคราว"),
         QStringLiteral("กำลังลองใหม่ · รูปจะรอในเครื่องจนกว่าจะต่อได้")},
        {"last pass failed", lastError, {}, {}, {}, L::warn, QStringLiteral("ส่งรอบล่าสุดไม่สำเร็จ"),
         QStringLiteral("กำลังลองใหม่อัตโนมัติ · ดูรายละเอียดในหน้า การส่งรูป")},
        {"disk low", diskLow, {}, {}, {}, L::warn, AlertKinds::title(K::disk), AlertKinds::fix(K::disk)},
        {"disk not measured", diskUnknown, {}, {}, {}, L::ok, QStringLiteral("พร้อมใช้งาน"), {}},
        {"direct route ignores the plug-in", pluginWarn, {}, direct, {}, L::ok, QStringLiteral("พร้อมใช้งาน"), {}},
        {"a password the system's store does not keep is never hidden", ready(), {}, unkept, {}, L::warn,
         QStringLiteral("รหัสผ่าน FTP ไม่ได้อยู่ในที่เก็บรหัสผ่านของระบบ"), QStringLiteral("password note")},
        {"the disk comes first", diskLow, {}, unkept, {}, L::warn, AlertKinds::title(K::disk), AlertKinds::fix(K::disk)},
        {"plug-in log missing", noLog, {}, {}, {}, L::warn, QStringLiteral("ไม่พบ log ปลั๊กอิน Lightroom"),
         QStringLiteral("เปิดปลั๊กอินใน Lightroom 1 ครั้ง หรือติดตั้งปลั๊กอินใหม่ในหน้า ตั้งค่า")},
        {"no plug-in can be at work", noPlugin, {}, {}, {}, L::ok, QStringLiteral("พร้อมใช้งาน"), {}},
        {"nor can it be silent", noPlugin, {K::pluginSilent}, {}, {}, L::ok, QStringLiteral("พร้อมใช้งาน"), {}},
        {"plug-in stopped", pluginStopped, {}, {}, {}, L::warn, QStringLiteral("Lightroom หยุดเฝ้าโฟลเดอร์"), lrFix},
        {"plug-in not watching", pluginWarn, {}, {}, {}, L::warn, QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์"), lrFix},
    };
    for (const Case& c : cases) {
        // The pointer refers into the case itself, which outlives the call.
        const StatusSummary s = StatusSummary::make(c.e, c.alerts, c.ftp ? &*c.ftp : nullptr, c.text);
        // Compares the whole summary, so a right title with a wrong level or a stray alarm flag
        // still fails. The last field must stay false in each case.
        EXPECT_EQ(s, (StatusSummary{c.level, c.title, c.fix, c.alarm, false})) << c.name;
    }
}

// Without the plug-in the low-disk advice names no Lightroom, as an alarm and
// as a warning; a build that carries it keeps its text.
TEST(StatusSummary, DiskAdviceNamesLightroomOnlyWhenThePluginIsCarried)
{
    EngineView diskLow = ready();
    diskLow.health.diskFree = (1LL << 31) - 1;
    const QString carried = QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้น Lightroom จะ export ไม่ได้");
    const QString own = QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้นรูปใหม่จะลงเครื่องนี้ไม่ได้");
    // The alarm rows use an engine with no disk measurement, and the warning rows a low
    // measurement with no alarm. Both ways must choose the advice by the carried flag while the
    // title stays the same.
    const struct {
        const char* name;
        EngineView e;
        QList<K> alerts;
        bool carried;
        QString fix;
    } cases[] = {
        {"alarm, carried", ready(), {K::disk}, true, carried},
        {"alarm, not carried", ready(), {K::disk}, false, own},
        {"warning, carried", diskLow, {}, true, carried},
        {"warning, not carried", diskLow, {}, false, own},
    };
    for (const auto& c : cases) {
        const StatusSummary s = StatusSummary::make(c.e, c.alerts, nullptr, {}, c.carried);
        EXPECT_EQ(s.title, AlertKinds::title(K::disk)) << c.name;
        EXPECT_EQ(s.fix, c.fix) << c.name;
    }
}

TEST(StatusSummary, ColourAndSymbol)
{
    // The fifth field overrides the level: even a bad summary turns gray and takes the wifi.slash
    // symbol.
    EXPECT_EQ((StatusSummary{L::bad, {}, {}, false, true}).color(), Tint::gray);
    EXPECT_EQ((StatusSummary{L::bad, {}, {}, false, true}).symbol(), QStringLiteral("wifi.slash"));
    // Fields left out take their defaults, so here the level alone decides the colour and symbol.
    EXPECT_EQ((StatusSummary{L::ok}).color(), Tint::green);
    EXPECT_EQ((StatusSummary{L::ok}).symbol(), QStringLiteral("checkmark"));
    EXPECT_EQ((StatusSummary{L::warn}).symbol(), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ((StatusSummary{L::bad}).color(), Tint::red);
}
