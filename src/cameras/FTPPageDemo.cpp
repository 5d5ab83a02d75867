/*
 * Fills FTP page snapshots with fixed, invented values that agree with each other, so the page can
 * be drawn in each demo state without a server. make() sets the common fields, lets a switch add
 * the state's events and counters, and then derives the login problem and the steps from them.
 * multi() starts from the live snapshot and replaces its single camera by the three of
 * cameraStats(), whose counters come out of an FTPCameraLedger. The snapshots' times are set
 * against one fixed demo clock, which puts them inside or outside the page's time windows.
 */
#include "cameras/FTPPageDemo.h"

#include "cameras/FTPPageAdapter.h"

#include "core/AppPaths.h"
#include "ftp/FTPServer.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Stage = FTPPageSnapshot::Stage;

const QString kCamera = QStringLiteral("192.168.1.101");
const QString kPhone = QStringLiteral("192.168.1.23");
constexpr quint16 kCheckPort = 2122;

// A fixed moment makes repeated drawings show the same times. The fallback covers a time zone in
// which this local time does not exist.
QDateTime demoNow()
{
    const QDateTime t(QDate(2026, 9, 30), QTime(14, 41, 31));
    return t.isValid() ? t : QDateTime::currentDateTime();
}

// Stays on the day of demoNow(), so an age such as 14:41:31 - 14:40:29 = 62 seconds is the same
// whenever the page is drawn.
QDateTime clock(int h, int m, int s)
{
    return QDateTime(demoNow().date(), QTime(h, m, s));
}

FTPEvent event(const QDateTime& time, const QString& ip, FTPEventKind kind, const QString& detail)
{
    FTPEvent e;
    e.time = time;
    e.ip = ip;
    e.kind = kind;
    e.detail = detail;
    return e;
}

FTPEvent failedLogin(const QDateTime& time, const QString& user)
{
    return event(time, kCamera, FTPEventKind::loginFailed,
                 QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง (ชื่อผู้ใช้ที่กล้องส่งมา: ") + user + QLatin1Char(')'));
}

FTPEvent failedAnonymousLogin(const QDateTime& time)
{
    return failedLogin(time, QStringLiteral("anonymous"));
}

// A camera that came, sent `user` and a password that was refused, and left;
// `standIn`: refused while a stand-in password served.
QList<FTPEvent> refusedLogin(const QString& user, bool standIn = false)
{
    // 116 seconds before demoNow(), well inside the 15 minutes in which
    // FTPPageAdapter::loginProblem() reports a refusal.
    FTPEvent refused = failedLogin(clock(14, 39, 35), user);
    refused.standIn = standIn;
    return {
        event(clock(14, 39, 40), kCamera, FTPEventKind::disconnect, QStringLiteral("ตัดการเชื่อมต่อ (ยังไม่ได้ล็อกอิน)")),
        refused,
        event(clock(14, 39, 31), kCamera, FTPEventKind::connect, QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต 21")),
    };
}

// The figures fit together: 2150 KB in 18.0 seconds is about 119 KB/s. The live and idle states
// share this text.
const QString kLastUpload = QStringLiteral("ZIR_5658.jpg · 2150 KB · 18.0 วิ · 119 KB/วิ");

// Newest first. The successful login at 14:05:12 comes after the refusal at 14:04:30, so the
// refusal is only history and raises no login problem.
QList<FTPEvent> liveEvents()
{
    return {
        event(clock(14, 40, 29), kCamera, FTPEventKind::upload, kLastUpload),
        event(clock(14, 30, 5), kCamera, FTPEventKind::connect, QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต 21")),
        event(clock(14, 29, 41), kCamera, FTPEventKind::drop, QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)")),
        event(clock(14, 21, 10), kCamera, FTPEventKind::upload,
              QStringLiteral("ZIR_5657.jpg · 2355 KB · 21.0 วิ · 112 KB/วิ")),
        event(clock(14, 5, 12), kCamera, FTPEventKind::login, QStringLiteral("ล็อกอินสำเร็จ")),
        failedAnonymousLogin(clock(14, 4, 30)),
        event(clock(13, 58, 2), kPhone, FTPEventKind::phoneCheck, QStringLiteral("มือถือเปิดหน้าเช็คได้ = ต่อถึงคอมพิวเตอร์")),
        event(clock(13, 57, 10), kCamera, FTPEventKind::disconnect, QStringLiteral("กล้องตัดการเชื่อมต่อ (ปกติ)")),
    };
}

// The path itself serves as the photo's id. The camera stays empty here; multi() assigns one
// later.
QList<FTPPageSnapshot::Photo> demoPhotos(const QStringList& paths)
{
    const QDateTime times[] = {clock(14, 40, 29), clock(14, 38, 10), clock(14, 35, 2), clock(14, 31, 44),
                               clock(14, 27, 30)};
    QList<FTPPageSnapshot::Photo> photos;
    // The limit of 5 is the length of `times`; a sixth path would read past its end.
    for (qsizetype i = 0; i < paths.size() && i < 5; ++i)
        photos.append({paths[i], QFileInfo(paths[i]).fileName(), times[i], QImage(paths[i]), std::nullopt});
    return photos;
}

// One camera's counters: logged in at `login`, photos of `kb` KB taking
// `seconds` each, `drops` drops, and a logout when it has no session open.
FTPCameraStats demoCamera(const QString& ip, const QDateTime& login, int photos, qint64 kb, double seconds,
                          const QString& lastFile, int drops, bool open)
{
    FTPCameraLedger ledger;
    ledger.login(ip, login);
    for (int i = 0; i < photos; ++i) {
        const bool last = i == photos - 1;
        // Photo i arrives 60 + 90 * i seconds after the login, so the last of 8 comes after 690
        // seconds. Only that one bears lastFile, which leaves it as the newest name.
        ledger.received(ip, kb * 1024, seconds, last ? lastFile : QStringLiteral("IMG_%1.jpg").arg(i),
                        login.addSecs(60 + i * 90));
    }
    // Recorded after the photos although the times lie among them: four drops fall 30, 150, 270
    // and 390 seconds after the login.
    for (int i = 0; i < drops; ++i)
        ledger.drop(ip, login.addSecs(30 + i * 120));
    // The logout falls 90 seconds after the last photo: with one photo at 60 seconds, it comes at
    // 150.
    if (!open)
        ledger.logout(ip, login.addSecs(60 + photos * 90));
    return ledger.cams.value(ip);
}

} // namespace

FTPPageSnapshot FTPPageDemo::make(State which, const QStringList& photos, FTPRoute route,
                                  const std::optional<QList<quint16>>& ports)
{
    const AppPaths paths(QDir::homePath());
    FTPPageSnapshot s;
    s.now = demoNow();
    s.enabled = which != State::off;
    s.macIP = QStringLiteral("192.168.1.40");
    s.subnetPrefix = QStringLiteral("192.168.1.");
    s.checkURL = FTPServer::checkAddress(*s.macIP, kCheckPort);
    s.username = FTPServer::username();
    s.password = QStringLiteral("kxuv5927");
    s.route = route;
    s.inboxDir = paths.ftpIn();
    s.logPath = paths.logs() + QStringLiteral("/ftp.log");
    s.checkReady = which != State::off && which != State::busy;
    // Filled in for every state; checkReady tells whether the reason applies.
    s.checkOffReason = s.enabled ? QStringLiteral("เปิดหน้าเช็คที่พอร์ต 2122 ไม่ได้ · ตู้รับรูปยังรับได้ตามปกติ")
                                 : QStringLiteral("เปิดสวิตช์ รับรูปจากกล้อง ก่อน — หน้าเช็คเปิดพร้อมตู้รับรูป");
    const bool withPorts = which != State::off && which != State::busy;
    // Ports given by the caller win in every state, even off. Without them the busy state gets an
    // empty list, which busyBlock() needs besides portBusy to be true.
    s.ports = ports ? *ports : withPorts ? QList<quint16>{21, 2121} : QList<quint16>{};

    bool progressed = false; // steps 2 to 4 ticked
    switch (which) {
    case State::off:
        s.stage = Stage::off;
        break;
    case State::waiting:
        s.stage = Stage::waiting;
        break;
    case State::busy:
        s.stage = Stage::waiting;
        s.portBusy = true;
        s.portMessage = QStringLiteral("เปิดพอร์ต 21/2121 ไม่ได้ — มีโปรแกรมอื่นใช้อยู่? กำลังลองใหม่");
        break;
    case State::live:
        // The stage is set by hand, so the times must support it: the last photo is 62 seconds
        // old, within both liveWindow (600) and connectedWindow (120).
        s.stage = Stage::live;
        s.lastCheckAt = clock(13, 58, 2);
        s.lastCheckFrom = kPhone;
        s.events = liveEvents();
        s.stats.receivedToday = 9;
        s.stats.avgSeconds = 20;
        s.stats.drops = 6;
        s.stats.lastFile = QStringLiteral("ZIR_5658.jpg");
        s.stats.lastReceived = clock(14, 40, 29);
        s.stats.connectedFrom = kCamera;
        s.stats.lastConnectedAt = clock(14, 30, 12);
        s.cameraModel = QStringLiteral("Nikon Z6III");
        s.cameraIP = kCamera;
        s.signal = CameraSignal::weak;
        s.photos = demoPhotos(photos);
        progressed = true;
        break;
    case State::idle:
        // Idle is no stage of its own: FTPPageSnapshot::idle() finds it from the waiting stage, a
        // lastConnectedAt and no login problem. The last photo is 1286 seconds old, past
        // liveWindow.
        s.stage = Stage::waiting;
        s.events = {
            event(clock(14, 23, 10), kCamera, FTPEventKind::disconnect,
                  QStringLiteral("กล้องเงียบหายไป ~20 วิ (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)")),
            event(clock(14, 20, 5), kCamera, FTPEventKind::upload, kLastUpload),
            event(clock(13, 52, 40), kCamera, FTPEventKind::login, QStringLiteral("ล็อกอินสำเร็จ")),
        };
        s.stats.receivedToday = 9;
        s.stats.avgSeconds = 20;
        s.stats.drops = 1;
        s.stats.lastFile = QStringLiteral("ZIR_5658.jpg");
        s.stats.lastReceived = clock(14, 20, 5);
        s.stats.lastConnectedAt = clock(13, 52, 40);
        progressed = true;
        break;
    case State::loginFail:
        s.stage = Stage::waiting;
        s.events = refusedLogin(QStringLiteral("anonymous"));
        break;
    case State::keyringLocked:
        s.stage = Stage::waiting;
        s.password = QStringLiteral("q7mxt3bd");
        s.passwordStandIn = true;
        s.passwordNote = FTPPassword::standInNote;
        // The camera sends the right user name here, unlike in loginFail, so the refusal comes
        // down to the password.
        s.events = refusedLogin(s.username, true);
        break;
    }
    // Has to follow the switch, which fills in the events it searches.
    s.loginProblem = FTPPageAdapter::loginProblem(s.events, s.now);
    // Steps 2 to 4 share one flag, so stepsDone() is 0 when off, 4 in the live and idle states and
    // 1 in the others.
    s.steps = FTPPageSnapshot::stepList(s.enabled, progressed, progressed, progressed, route);
    return s;
}

FTPPageDemo::Cameras FTPPageDemo::cameraStats(const QDateTime& now)
{
    const QString a = QStringLiteral("172.20.10.2");
    const QString b = QStringLiteral("172.20.10.3");
    const QString c = QStringLiteral("172.20.10.6");
    Cameras d;
    d.cams.insert(a, demoCamera(a, now.addSecs(-50 * 60), 8, 2150, 18, QStringLiteral("ZIR_5658.jpg"), 1, true));
    d.cams.insert(b, demoCamera(b, now.addSecs(-45 * 60), 5, 2355, 26, QStringLiteral("DSC_0412.jpg"), 4, true));
    d.cams.insert(c, demoCamera(c, now.addSecs(-30 * 60), 1, 1800, 15, QStringLiteral("DSC_1180.jpg"), 0, false));
    d.ids.insert(a, {QStringLiteral("Nikon Z6III"), QStringLiteral("3021547")});
    d.ids.insert(b, {QStringLiteral("Nikon Z6III"), QStringLiteral("3021988")});
    d.ids.insert(c, {QStringLiteral("Nikon Zf"), std::nullopt});
    // Numbers the cameras 0, 1, 2 in this order. The letters are stored under the registry key,
    // while the other two maps use the address.
    int letter = 0;
    for (const QString& ip : {a, b, c})
        d.letters.insert(FTPCameraBook::key(ip, d.ids.value(ip)), letter++);
    return d;
}

FTPPageSnapshot FTPPageDemo::multi(const QStringList& photos, FTPRoute route, const QMap<QString, QString>& names)
{
    FTPPageSnapshot s = make(State::live, photos, route);
    const Cameras d = cameraStats(s.now);
    // The rows come first because the totals, the signal and the photo senders below are all taken
    // from them.
    s.cameras = FTPCameraBook::rows(d.cams, d.ids, d.letters, names, FTPCameraLedger::dayKey(s.now), s.now);
    s.macIP = QStringLiteral("172.20.10.5");
    s.subnetPrefix = QStringLiteral("172.20.10.");
    // make() built the check address from the old macIP, so it is built again.
    s.checkURL = FTPServer::checkAddress(*s.macIP, kCheckPort);

    const QString talking = QStringLiteral("172.20.10.3");
    s.stats.receivedToday = 0;
    s.stats.drops = 0;
    // Summing the rows keeps the page's totals equal to what its camera list shows.
    for (const FTPCameraRow& row : s.cameras) {
        s.stats.receivedToday += row.receivedToday;
        s.stats.drops += row.drops;
    }
    s.stats.avgSeconds = 21;
    s.stats.connectedFrom = talking;
    s.cameraIP = talking;
    const QList<FTPCameraRow> weak = s.weakCameras();
    // With no weak or fair camera the signal set by the live state remains.
    if (!weak.isEmpty())
        s.signal = weak.first().signal;

    // One sender per photo, matched by the row's letter; the five entries cover the most photos
    // demoPhotos() returns.
    const QStringList senders{"A", "B", "A", "C", "B"};
    for (qsizetype i = 0; i < s.photos.size(); ++i) {
        for (const FTPCameraRow& row : s.cameras) {
            if (row.letter == senders.value(i))
                s.photos[i].camera = row;
        }
    }
    // Splits the single camera's history between two: connects and drops go to the talking camera,
    // its other events to the first one. The phone's event keeps its address.
    for (FTPEvent& e : s.events) {
        if (e.ip == kCamera)
            e.ip = e.kind == FTPEventKind::drop || e.kind == FTPEventKind::connect ? talking : QStringLiteral("172.20.10.2");
    }
    // cameraName() needs this map to get from an event's address to a row.
    for (auto it = d.ids.begin(); it != d.ids.end(); ++it)
        s.cameraKeyByIP.insert(it.key(), FTPCameraBook::key(it.key(), it.value()));
    return s;
}
