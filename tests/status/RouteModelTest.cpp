/*
 * Feeds hand-built engine and FTP server views into RouteModel::make() and checks the stations it
 * returns, in order from the photo's source to the gallery. Helpers give a healthy baseline, and
 * the tests copy it and change the few fields that matter. The tables then compare state, label
 * and detail for one station at a time, picked by its position in the list. Times are set relative
 * to one fixed moment that is also passed to make(), so ages come out exact. The last test covers
 * the OvTime texts and parsing.
 */
#include "cameras/FTPPageInputs.h"
#include "status/OvTime.h"
#include "status/RouteModel.h"

#include <gtest/gtest.h>

namespace {

using K = AlertKind;
using S = Health::State;

// A fixed clock, so that limits such as 119 against 120 seconds do not depend on when the test
// runs.
const QDateTime now(QDate(2026, 5, 2), QTime(14, 0, 0));

// A receiver that is switched on with its port open, but that no camera has reached yet. The port
// list matters: with it empty, the camera station reads as still opening.
FTPServerView listening(FTPRoute route = FTPRoute::lightroom)
{
    FTPServerView f;
    f.enabled = true;
    f.route = route;
    f.portState = FTPPortState::ok;
    f.listeningPorts = {2121};
    return f;
}

QStringList names(const QList<RouteNode>& nodes)
{
    QStringList n;
    for (const RouteNode& node : nodes)
        n.append(node.name);
    return n;
}

EngineView running()
{
    EngineView e;
    e.running = true;
    return e;
}

} // namespace

TEST(RouteModel, StationsFollowTheReceiverAndTheRoute)
{
    const EngineView e = running();
    FTPServerView off = listening();
    off.enabled = false;
    const FTPServerView direct = listening(FTPRoute::direct);
    const FTPServerView lr = listening();
    // Returns station names only. A null pointer stands for no receiver at all, which must give
    // the same route as a receiver that is switched off.
    const auto route = [&](const FTPServerView* f) {
        return names(RouteModel::make(e, {}, f, std::nullopt, false, std::nullopt, {}, now));
    };
    EXPECT_EQ(route(nullptr), (QStringList{"Lightroom", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));
    EXPECT_EQ(route(&off), (QStringList{"Lightroom", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));
    // The direct route skips Lightroom, while the route below puts it between the camera and this
    // computer.
    EXPECT_EQ(route(&direct), (QStringList{"กล้อง", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));
    EXPECT_EQ(route(&lr), (QStringList{"กล้อง", "Lightroom", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));

    // Where no plug-in can be at work, Lightroom shows only on the FTP route through it.
    EngineView noPlugin = e;
    noPlugin.health.pluginPossible = false;
    const auto bare = [&](const FTPServerView* f) {
        return names(RouteModel::make(noPlugin, {}, f, std::nullopt, false, std::nullopt, {}, now));
    };
    EXPECT_FALSE(bare(nullptr).contains("Lightroom"));
    EXPECT_FALSE(bare(&off).contains("Lightroom"));
    EXPECT_TRUE(bare(&lr).contains("Lightroom"));

    // A build without the plug-in: the inbox route's station is the
    // photographer's own program, and photos waiting in the inbox are its.
    FTPServerView waiting = lr;
    waiting.stats.pending = 2;
    // The final false says that the build does not carry the plug-in. The lambda bare leaves that
    // argument out and still gets Lightroom on the same route.
    const auto own = [&](const FTPServerView* f) {
        return RouteModel::make(noPlugin, {}, f, std::nullopt, false, std::nullopt, {}, now, false);
    };
    EXPECT_EQ(names(own(&lr)), (QStringList{"กล้อง", "โปรแกรมแต่งรูป", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));
    EXPECT_EQ(names(own(&direct)), (QStringList{"กล้อง", "เครื่องนี้", "คลาวด์", "แกลเลอรี"}));
    EXPECT_EQ(own(&lr)[1].state, Health::State::ok);
    // Index 1 is the editing program and index 2 this computer. Two photos waiting in the inbox
    // turn the first to a warning, and both stations show the same waiting text.
    EXPECT_EQ(own(&waiting)[1].state, Health::State::warn);
    EXPECT_EQ(own(&waiting)[1].label, QStringLiteral("รอ export 2 รูป"));
    EXPECT_EQ(own(&waiting)[2].label, QStringLiteral("รอ export 2 รูป"));
    EXPECT_EQ(own(&lr)[2].label, QStringLiteral("ส่งครบแล้ว"));
}

TEST(RouteModel, CameraStation)
{
    struct Case {
        const char* name;
        FTPServerView ftp;
        bool weak;
        S state;
        QString label;
        // Set only where the label's state differs from the station's. With a weak link the
        // station warns while its label stays ok; a quiet camera warns with an unknown label.
        std::optional<S> labelState;
        QString detail;
        QString detailWarn;
    };
    FTPServerView busy = listening();
    busy.portState = FTPPortState::busy;
    FTPServerView opening = listening();
    // The port state is still ok here, so the empty port list alone makes the station read as
    // opening.
    opening.listeningPorts.clear();
    FTPServerView session = listening();
    // A known peer address marks an open session. No lastReceived is set, so the station must be
    // ok without any file time.
    session.stats.connectedFrom = QStringLiteral("192.168.1.20");
    session.stats.drops = 3;
    session.stats.receivedToday = 40;
    FTPServerView received = listening();
    // One second inside the two-minute window: a file this recent makes the station ok even though
    // no session address is set.
    received.stats.lastReceived = now.addSecs(-119);
    received.stats.receivedToday = 7;
    FTPServerView waiting = listening();
    FTPServerView quiet = listening();
    // At exactly 120 seconds the file no longer counts as recent, and the last connection decides
    // instead. At 29 minutes the camera is quiet, a warning; the copy below, at 30 minutes, is
    // simply not connected.
    quiet.stats.lastReceived = now.addSecs(-120);
    quiet.stats.lastConnectedAt = now.addSecs(-29 * 60);
    FTPServerView gone = quiet;
    gone.stats.lastConnectedAt = now.addSecs(-30 * 60);
    // The hyphen is the non-breaking one, so a label typed with a plain hyphen would not match.
    const QString wifi = QStringLiteral("Wi‑Fi · ");
    // The two session rows differ only in the weak flag. It turns the station to a warning,
    // shortens the detail and moves the signal remark into detailWarn.
    const std::vector<Case> cases{
        {"port busy", busy, false, S::bad, "เปิดพอร์ตไม่ได้", {}, "ดูหน้า โหมด FTP", {}},
        {"opening", opening, false, S::unknown, "กำลังเปิด…", {}, "ตู้รับไฟล์ FTP", {}},
        {"session with drops", session, false, S::ok, wifi + "40 รูป", {}, "หลุด 3 ครั้งวันนี้", {}},
        {"session with drops, weak", session, true, S::warn, wifi + "40 รูป", S::ok, "หลุด 3 ครั้ง", "สัญญาณอ่อน"},
        {"file 119 s ago", received, false, S::ok, wifi + "7 รูป", {}, "รับล่าสุด " + OvTime::hms(now.addSecs(-119)), {}},
        {"never connected", waiting, false, S::unknown, "รอกล้องต่อ", {}, "ตั้งกล้องตามหน้า โหมด FTP", {}},
        {"connected 29 min ago", quiet, false, S::warn, "กล้องเงียบ", S::unknown, "ต่อล่าสุด 29 นาทีที่แล้ว", {}},
        {"connected 30 min ago", gone, false, S::unknown, "กล้องไม่ได้ต่อ", {}, "ต่อล่าสุด 30 นาทีที่แล้ว", {}},
    };
    for (const Case& c : cases) {
        // The receiver is on, so the first station is the camera.
        const RouteNode n = RouteModel::make(running(), {}, &c.ftp, std::nullopt, c.weak, std::nullopt, {}, now).first();
        EXPECT_EQ(n.state, c.state) << c.name;
        EXPECT_EQ(n.label, c.label) << c.name;
        EXPECT_EQ(n.labelState, c.labelState) << c.name;
        EXPECT_EQ(n.detail, c.detail) << c.name;
        EXPECT_EQ(n.detailWarn, c.detailWarn) << c.name;
    }
    // A weak link and a quiet camera are no issues.
    EXPECT_EQ(RouteModel::issueCount({RouteModel::make(running(), {}, &session, std::nullopt, true, std::nullopt, {}, now)
                                          .first()}),
              0);
    EXPECT_EQ(RouteModel::issueCount({RouteModel::make(running(), {}, &quiet, std::nullopt, false, std::nullopt, {}, now)
                                          .first()}),
              0);
}

TEST(RouteModel, MacCloudAndGallery)
{
    struct Case {
        const char* name;
        EngineView e;
        QList<K> alerts;
        QList<TrashedFolder> trashed;
        // No receiver is passed in this table, so Lightroom sits at 0, this computer at 1, the
        // cloud at 2 and the gallery at 3.
        int station; // index after Lightroom
        S state;
        QString label;
        QString detail;
    };
    // Free space is left unset on purpose: the alarm must still show, with a question mark in
    // place of the number.
    EngineView diskAlarm = running();
    EngineView off = running();
    off.running = false;
    off.pending = 5;
    // Copied after pending was set to 5, so it must be put back to 0 to get the label without a
    // count.
    EngineView offIdle = off;
    offIdle.pending = 0;
    EngineView pending = running();
    pending.pending = 3;
    EngineView retrying = running();
    retrying.lastError = QStringLiteral("x");
    EngineView cloudOK = running();
    cloudOK.health.cloud = S::ok;
    // Shown in seconds with one decimal: 2345 ms gives 2.3, and the 120 ms below gives 0.1.
    cloudOK.health.cloudMs = 2345;
    cloudOK.health.net = S::ok;
    cloudOK.health.netMs = 120;
    EngineView cloudBad = running();
    cloudBad.health.cloud = S::bad;
    cloudBad.health.net = S::bad;
    // The cloud label adds up the photos held in both folders: 4 + 2 = 6.
    const QList<TrashedFolder> trashed{{QStringLiteral("a"), {}, {}, 4}, {QStringLiteral("b"), {}, {}, 2}};
    // A failed cloud check alone is only a warning; the same check with a cloud alarm is bad. It
    // also hides the deleted folders, which would otherwise turn a good cloud station to a
    // warning.
    const std::vector<Case> cases{
        {"disk alarm, free space unknown", diskAlarm, {K::disk}, {}, 1, S::bad, "ดิสก์เหลือ ? GB", "ลบไฟล์ที่ไม่ใช้"},
        {"upload alarm", running(), {K::upload}, {}, 1, S::bad, "ส่งไม่สำเร็จ", "แอพลองใหม่ให้เอง"},
        {"retrying", retrying, {}, {}, 1, S::warn, "กำลังลองส่งใหม่", "ตรวจอินเทอร์เน็ต"},
        {"pending", pending, {}, {}, 1, S::ok, "รอส่ง 3 รูป", "ยังไม่มีรูปในบันทึก"},
        {"all sent", running(), {}, {}, 1, S::ok, "ส่งครบแล้ว", "ยังไม่มีรูปในบันทึก"},
        {"off with 5 waiting", off, {}, {}, 1, S::warn, "ปิดส่ง · ค้าง 5 รูป", "เปิดสวิตช์ ส่งอัตโนมัติ"},
        {"off", offIdle, {}, {}, 1, S::warn, "ปิดส่งอัตโนมัติ", "เปิดสวิตช์ ส่งอัตโนมัติ"},
        {"cloud ok", cloudOK, {}, {}, 2, S::ok, "ตอบใน 2.3 วิ", "ผ่านเว็บ Vorbel"},
        {"cloud ok, deleted folders", cloudOK, {}, trashed, 2, S::warn, "รูปใหม่ค้าง 6 รูป", "ชื่อของงานที่ลบแล้ว"},
        {"cloud bad beats deleted folders", cloudBad, {}, trashed, 2, S::warn, "ต่อไม่ได้", "ตรวจอินเทอร์เน็ต"},
        {"cloud bad with alarm", cloudBad, {K::cloud}, {}, 2, S::bad, "ต่อไม่ได้", "ตรวจอินเทอร์เน็ต"},
        {"cloud unknown", running(), {}, {}, 2, S::unknown, "กำลังตรวจ…", "ผ่านเว็บ Vorbel"},
        {"gallery ok", cloudOK, {}, {}, 3, S::ok, "แขกเข้าดูได้", "เว็บตอบ 0.1 วิ"},
        {"gallery bad", cloudBad, {}, {}, 3, S::warn, "เว็บไม่ตอบ", "ตรวจอินเทอร์เน็ต"},
    };
    for (const Case& c : cases) {
        const QList<RouteNode> nodes = RouteModel::make(c.e, c.alerts, nullptr, std::nullopt, false, std::nullopt, c.trashed, now);
        const RouteNode& n = nodes.at(c.station);
        EXPECT_EQ(n.state, c.state) << c.name;
        EXPECT_EQ(n.label, c.label) << c.name;
        EXPECT_EQ(n.detail, c.detail) << c.name;
    }
    // A visitor count replaces the reply time in the gallery's detail, and a last-sent time
    // replaces the note that nothing is recorded.
    const auto gallery = RouteModel::make(cloudOK, {}, nullptr, 12345, false, now, {}, now);
    EXPECT_EQ(gallery.at(3).detail, QStringLiteral("12,345 คนเข้าดู"));
    EXPECT_EQ(gallery.at(1).detail, QStringLiteral("ล่าสุด ") + OvTime::hms(now));
    EXPECT_EQ(RouteModel::issueCount(off, {}, nullptr, {}, now), 1); // only this computer: unchecked stations are no issue
}

TEST(RouteModel, LightroomStation)
{
    struct Case {
        const char* name;
        QList<K> alerts;
        S plugin;
        // Three-valued: an empty value means that it is not known whether the plug-in watches,
        // which differs from a known stop.
        std::optional<bool> watching;
        QString text;
        S state;
        QString label;
        bool fix;
    };
    // The alarm row has a healthy, watching plug-in, so the alarm must win. The missing log is
    // told apart by its exact text and gives an unknown state despite the warning. In the last row
    // the plug-in claims to watch, yet its warning still leads to the label for not watching.
    const std::vector<Case> cases{
        {"alarm", {K::plugin}, S::ok, true, "x", S::bad, "เลิกเฝ้าเอง", true},
        {"watching", {}, S::ok, true, "x", S::ok, "กำลังเฝ้า", false},
        {"stopped", {}, S::warn, false, "x", S::warn, "หยุดเฝ้าอยู่", true},
        {"no log", {}, S::warn, std::nullopt, "ไม่พบ log ปลั๊กอิน", S::unknown, "ไม่พบ log", true},
        {"not read yet", {}, S::unknown, std::nullopt, "ยังไม่ตรวจ", S::unknown, "กำลังตรวจ…", false},
        {"otherwise", {}, S::warn, true, "x", S::warn, "ไม่ได้เฝ้า", true},
    };
    for (const Case& c : cases) {
        EngineView e = running();
        e.health.plugin = c.plugin;
        e.health.pluginWatching = c.watching;
        e.health.pluginText = c.text;
        // Without a receiver the list starts at Lightroom.
        const RouteNode n = RouteModel::make(e, c.alerts, nullptr, std::nullopt, false, std::nullopt, {}, now).first();
        EXPECT_EQ(n.state, c.state) << c.name;
        EXPECT_EQ(n.label, c.label) << c.name;
        EXPECT_EQ(n.fixLink, c.fix) << c.name;
    }
}

TEST(RouteModel, Texts)
{
    // A single camera is not counted in the label; the number appears for three.
    EXPECT_EQ(RouteModel::cameraLabel(1, 40), QStringLiteral("Wi‑Fi · 40 รูป"));
    EXPECT_EQ(RouteModel::cameraLabel(3, 40), QStringLiteral("Wi‑Fi · 3 ตัว · 40 รูป"));
    EXPECT_EQ(RouteModel::secs(std::nullopt), QStringLiteral("—"));
    // Zero is raised to 0.1, so a measured reply never reads as no time at all. The longer 12345
    // ms loses its decimal and reads 12.
    EXPECT_EQ(RouteModel::secs(0), QStringLiteral("0.1"));
    EXPECT_EQ(RouteModel::secs(2345), QStringLiteral("2.3"));
    EXPECT_EQ(RouteModel::secs(12345), QStringLiteral("12"));
    EXPECT_EQ(RouteModel::gb(std::nullopt), QStringLiteral("?"));
    // The LL suffix is needed: 3 shifted by 30 does not fit a 32-bit int.
    EXPECT_EQ(RouteModel::gb(3LL << 30), QStringLiteral("3.0"));
}

TEST(OvTime, Texts)
{
    EXPECT_EQ(OvTime::secs(0), QStringLiteral("0 วิ"));
    EXPECT_EQ(OvTime::secs(89), QStringLiteral("89 วิ"));
    // Seconds change to minutes at 90, which is 90 / 60 = 1.5; 89 still shows as seconds.
    EXPECT_EQ(OvTime::secs(90), QStringLiteral("1.5 นาที"));
    EXPECT_EQ(OvTime::stamp(QStringLiteral("2026/05/02 14:03:09")), QDateTime(QDate(2026, 5, 2), QTime(14, 3, 9)));
    // Parsing is strict. Missing seconds, dashes, a one-digit month, empty text, a trailing letter
    // and a day that does not exist must each give no value.
    for (const char* bad : {"2026/05/02 14:03", "2026-05-02 14:03:09", "2026/5/2 14:03:09", "", "2026/05/02 14:03:09x",
                            "2026/02/30 10:00:00"})
        EXPECT_FALSE(OvTime::stamp(QString::fromLatin1(bad))) << bad;
    // The year is in the Buddhist era, 2026 + 543 = 2569, and the time of day is left out.
    EXPECT_EQ(OvTime::thaiDate(QDateTime(QDate(2026, 9, 30), QTime(14, 40))), QStringLiteral("วันพุธ 30 กันยายน 2569"));
}
