/*
 * Derives everything the FTP page shows from the server's state, the camera book and the saved
 * settings. make() copies the plain values and calls the other functions for the stage, login
 * problem, photos, setup steps and deleted folders. Times are judged against the now in the
 * inputs, not the clock, so one snapshot is consistent in itself. Building a snapshot writes
 * nothing; persistDelivered() is the one function here that changes the settings, and the steps
 * then read the flag it saved.
 */
#include "cameras/FTPPageAdapter.h"

#include "cameras/FTPSetupFlags.h"
#include "core/FolderKeys.h"
#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPNet.h"
#include "platform/SettingsStore.h"

#include <QSet>

#include <algorithm>

namespace {

// Photos and thumbnail items looked at.
constexpr int kShown = 5;

// Both sides of a comparison must go through here, as names are matched without regard to letter
// case.
QString baseName(const QString& name)
{
    return FTPInboxPlan::stem(name).toLower();
}

// make() compares this text with the thumbnail item's own id(), so the two formats must stay equal
// or photos lose their camera.
QString photoId(const QDateTime& time, const QString& name)
{
    return QString::number(time.toMSecsSinceEpoch()) + QLatin1Char('_') + name;
}

bool hasKind(const QList<FTPEvent>& events, FTPEventKind kind)
{
    return std::any_of(events.begin(), events.end(), [kind](const FTPEvent& e) { return e.kind == kind; });
}

// An open connection wins. Otherwise the first event in list order with a usable address is taken;
// phone checks are passed over because they come from a phone, as are loopback addresses and the
// "-" placeholder.
std::optional<QString> cameraAddress(const FTPServerView& ftp)
{
    if (ftp.stats.connectedFrom)
        return ftp.stats.connectedFrom;
    for (const FTPEvent& e : ftp.events) {
        if (e.kind != FTPEventKind::phoneCheck && !e.ip.isEmpty() && !FTPNet::isLoopback(e.ip)
            && e.ip != QLatin1String("-"))
            return e.ip;
    }
    return std::nullopt;
}

} // namespace

namespace FTPPageAdapter {

// The order matters in places: the camera rows must be in the snapshot before photos are matched
// to them and before weakCameras() is asked.
FTPPageSnapshot make(const FTPPageInputs& in, const FTPCameraBook& book, const SettingsStore& settings)
{
    const FTPServerView& ftp = in.ftp;
    const FTPStats& stats = ftp.stats;
    FTPPageSnapshot s;
    s.cameraIP = cameraAddress(ftp);
    s.stage = stage(ftp, in.now);
    s.enabled = ftp.enabled;
    s.macIP = ftp.primaryIP;
    s.subnetPrefix = ftp.subnetPrefix;
    s.ports = ftp.listeningPorts;
    s.portDenied = ftp.lowPortDenied;
    s.username = ftp.username;
    s.password = ftp.password;
    s.passwordNote = ftp.passwordStoreError;
    s.passwordStandIn = ftp.passwordStandIn;
    s.passwordStandInReason = ftp.passwordStandInReason;
    s.route = ftp.route;
    s.pluginCarried = in.pluginCarried;
    s.job = ftp.job;
    s.inboxDir = ftp.inboxDir;
    s.logPath = ftp.logPath;
    s.checkURL = ftp.checkURL;
    s.checkReady = ftp.checkURL && ftp.checkListening;
    s.checkOffReason = offReason(ftp);
    s.lastCheckAt = ftp.lastCheckAt;
    s.lastCheckFrom = ftp.lastCheckFrom;
    s.events = ftp.events;
    s.stats = stats;
    s.now = in.now;
    s.showPassword = in.showPassword;
    s.cameraModel = in.thumbModel ? in.thumbModel : in.overviewModel;
    // A judgement over all cameras together; with two or more cameras it can be replaced further
    // down by that of a weak one.
    s.signal = CameraSignals::judge(CameraSignals::typicalSpeed(ftp.events), stats.drops, stats.receivedToday);

    s.portBusy = ftp.enabled && ftp.portState == FTPPortState::busy;
    s.portMessage = s.portBusy ? ftp.lastError : QString();
    s.reopening = ftp.portState == FTPPortState::reopening;
    // An error equal to the port's own is left out here; while the port is busy, portMessage
    // carries it.
    if (!ftp.lastError.isEmpty() && ftp.lastError != ftp.portError)
        s.errorText = ftp.lastError;
    s.directSendOff = ftp.enabled && ftp.route == FTPRoute::direct && !in.sendLoopRunning;
    s.loginProblem = loginProblem(ftp.events, in.now);
    s.testRunning = in.testRunning;
    s.testResult = in.testResult;

    s.cameras = book.rows(ftp.cameras, in.now);
    // Covers each address in the counters, including those whose camera gets no row because it has
    // neither photos today nor a session.
    for (auto it = ftp.cameras.begin(); it != ftp.cameras.end(); ++it) {
        const auto identity = book.identities().find(it.key());
        s.cameraKeyByIP.insert(it.key(), FTPCameraBook::key(it.key(), identity == book.identities().end()
                                                                           ? std::nullopt
                                                                           : std::optional(*identity)));
    }
    s.photos = photos(in);
    // With fewer than two rows the photos carry no camera, since there is nothing to tell apart.
    if (s.cameras.size() >= 2) {
        // The same first items that photos() uses, so a photo built from an item can be found
        // again. When photos() fell back to the last file name, this list is empty and no camera
        // is set.
        const QList<FTPThumbCache::Item> items = in.thumbItems.mid(0, kShown);
        for (FTPPageSnapshot::Photo& photo : s.photos) {
            const auto item = std::find_if(items.begin(), items.end(),
                                           [&](const FTPThumbCache::Item& i) { return i.id() == photo.id; });
            if (item != items.end())
                photo.camera = book.row(item->serial, item->ip, s.cameras);
        }
        // One weak camera would be hidden in the joint figures, so the first weak one sets the
        // page's signal.
        const QList<FTPCameraRow> weak = s.weakCameras();
        if (!weak.isEmpty())
            s.signal = weak.first().signal;
    }
    s.steps = steps(in, settings);
    s.trashed = trashed(ftp.route, ftp.job, in.trashedFolders, in.now);
    return s;
}

FTPPageSnapshot::Stage stage(const FTPServerView& ftp, const QDateTime& now)
{
    using Stage = FTPPageSnapshot::Stage;
    // The switch is tested first, then the port, and only with an open port the camera. An old
    // connection therefore cannot show as live while the port is being reopened.
    if (!ftp.enabled)
        return Stage::off;
    switch (ftp.portState) {
    case FTPPortState::off:
    case FTPPortState::starting:
    case FTPPortState::reopening:
        return Stage::opening;
    case FTPPortState::busy:
        return Stage::waiting;
    case FTPPortState::ok:
        break;
    }
    if (ftp.stats.connectedFrom)
        return Stage::live;
    // Keeps the stage live for a while after a camera disconnects, counted from its last photo.
    if (ftp.stats.lastReceived && ftp.stats.lastReceived->msecsTo(now) < qint64(liveWindow * 1000))
        return Stage::live;
    return Stage::waiting;
}

// Unlike stage(), this looks at neither the switch nor the port, and it has its own time window.
bool cameraConnected(const FTPStats& stats, const QDateTime& now)
{
    return stats.connectedFrom || (stats.lastReceived && stats.lastReceived->msecsTo(now) < connectedWindow * 1000);
}

QString offReason(const FTPServerView& ftp)
{
    // The first cause that applies wins, from the switch to the network to the page's port. A text
    // comes back even when the page is ready, so checkReady has to be consulted before showing it.
    if (!ftp.enabled)
        return QStringLiteral("เปิดสวิตช์ รับรูปจากกล้อง ก่อน — หน้าเช็คเปิดพร้อมตู้รับรูป");
    if (!ftp.primaryIP)
        return QStringLiteral("เครื่องนี้ยังไม่ได้ต่อ Wi-Fi — ต่อวงเดียวกับกล้องก่อน แล้ว QR จะขึ้น");
    // The failure only once the port has failed; until then it is starting.
    if (!ftp.checkFailed)
        return QStringLiteral("กำลังเตรียมหน้าเช็ค…");
    return QStringLiteral("เปิดหน้าเช็คที่พอร์ต ") + QString::number(ftp.checkPort)
        + QStringLiteral(" ไม่ได้ · ตู้รับรูปยังรับได้ตามปกติ");
}

std::optional<FTPEvent> loginProblem(const QList<FTPEvent>& events, const QDateTime& now)
{
    // The first login or failed login in the list decides alone: a successful login ahead of a
    // failure hides it. 900,000 ms is 15 minutes, and a failure exactly that old is no longer
    // reported.
    const auto it = std::find_if(events.begin(), events.end(), [](const FTPEvent& e) {
        return e.kind == FTPEventKind::login || e.kind == FTPEventKind::loginFailed;
    });
    if (it == events.end() || it->kind != FTPEventKind::loginFailed || it->time.msecsTo(now) >= 900'000)
        return std::nullopt;
    return *it;
}

QList<FTPPageSnapshot::Photo> photos(const FTPPageInputs& in)
{
    QList<FTPThumbCache::Item> items = in.thumbItems.mid(0, kShown);
    // Without thumbnail items the last received file stands in as a single photo, provided both
    // its name and time are known.
    if (items.isEmpty()) {
        const FTPStats& stats = in.ftp.stats;
        if (stats.lastFile.isEmpty() || !stats.lastReceived)
            return {};
        FTPThumbCache::Item item;
        item.name = stats.lastFile;
        item.time = *stats.lastReceived;
        items.append(item);
    }
    QList<FTPPageSnapshot::Photo> out;
    for (const FTPThumbCache::Item& item : items) {
        QImage image;
        // The item's own thumbnail is preferred. Failing that, a recent upload with the same base
        // name may supply one through uploadThumb, which can be unset; otherwise the image stays
        // null and the photo is still listed.
        if (item.file && in.thumbImages.contains(*item.file)) {
            image = in.thumbImages.value(*item.file);
        } else {
            const QString base = baseName(item.name);
            const auto sent = std::find_if(in.recentUploads.begin(), in.recentUploads.end(),
                                           [&](const Upload& u) { return baseName(u.name) == base; });
            if (sent != in.recentUploads.end() && in.uploadThumb)
                image = in.uploadThumb(*sent, in.folders);
        }
        out.append(FTPPageSnapshot::Photo{photoId(item.time, item.name), item.name, item.time, image, std::nullopt});
    }
    return out;
}

// On the lightroom route the inbox count must be known and the last saved route must be lightroom
// too. On other routes an upload has to match a received photo by name.
bool deliveredNow(const FTPPageInputs& in, const SettingsStore& settings)
{
    const FTPStats& stats = in.ftp.stats;
    if (stats.receivedToday <= 0 || stats.pending != 0)
        return false;
    // On the inbox route `pending` is the inbox's count: unknown, it tells nothing.
    if (in.ftp.route == FTPRoute::lightroom)
        return in.ftp.inInbox().has_value()
            && settings.string(FTPSetupFlags::lastRoute) == rawValue(FTPRoute::lightroom);
    // Uploads can come from elsewhere than the camera, so only names known to have been received
    // count.
    QSet<QString> received;
    for (const FTPThumbCache::Item& item : in.thumbItems)
        received.insert(baseName(item.name));
    if (!stats.lastFile.isEmpty())
        received.insert(baseName(stats.lastFile));
    return std::any_of(in.recentUploads.begin(), in.recentUploads.end(),
                       [&](const Upload& u) { return received.contains(baseName(u.name)); });
}

QList<FTPPageSnapshot::Step> steps(const FTPPageInputs& in, const SettingsStore& settings)
{
    const FTPServerView& ftp = in.ftp;
    // Each step is ticked by its saved flag or by evidence in the current state, so it stays
    // ticked after the events that proved it are gone.
    const bool login = settings.boolean(FTPSetupFlags::loggedIn) || hasKind(ftp.events, FTPEventKind::login);
    const bool photo = settings.boolean(FTPSetupFlags::received) || ftp.stats.receivedToday >= 1
        || hasKind(ftp.events, FTPEventKind::upload);
    // The delivered flag is kept per route, so changing the route can untick this step.
    const bool picked = settings.boolean(FTPSetupFlags::delivered(ftp.route)) || deliveredNow(in, settings);
    return FTPPageSnapshot::stepList(ftp.enabled, login, photo, picked, ftp.route, in.pluginCarried);
}

QList<TrashedFolder> trashed(FTPRoute route, const QString& job, const QList<TrashedFolder>& all, const QDateTime& now)
{
    // Both names go through nfcKey, since the same Thai or accented text can be stored as
    // different Unicode sequences.
    const QString jobName = FolderKeys::nfcKey(FTPInboxPlan::jobFolder(job));
    QList<TrashedFolder> out;
    for (const TrashedFolder& f : all) {
        if (f.pendingNewPhotos <= 0)
            continue;
        // On the direct route the folder must be that of the current job. Otherwise its newest
        // photo must be less than 7200 s, two hours, old; a folder without a newest photo does not
        // fit.
        const bool fits = route == FTPRoute::direct
            ? FolderKeys::nfcKey(f.name) == jobName
            : f.newestPhoto && f.newestPhoto->secsTo(now) < 7200;
        if (fits)
            out.append(f);
    }
    return out;
}

bool port21Missing(bool enabled, const QList<quint16>& ports, bool connected)
{
    // An empty list means no port is open yet, which is not reported as missing 21. A connected
    // camera has evidently found a working port, so ports {2121} give true only while none is
    // connected.
    return enabled && !ports.isEmpty() && !ports.contains(21) && !connected;
}

void persistDelivered(const FTPPageInputs& in, SettingsStore& settings)
{
    const QString key = FTPSetupFlags::delivered(in.ftp.route);
    // Once set, the flag is not cleared here, and the early return spares the name matching on
    // later calls.
    if (settings.boolean(key))
        return;
    if (deliveredNow(in, settings))
        settings.setValue(key, true);
}

} // namespace FTPPageAdapter
