/*
 * Builds sample overview snapshots for an application that carries no plugin, one for each name in
 * states(). inputs() fills a common part from the overview's demo and then adds what the named
 * state needs: a receiver with photos in its inbox, a receiver with a password store problem, or a
 * trashed folder. make() passes those inputs through the real OverviewAdapter, with the clock
 * fixed at the demo's moment and picture loading replaced by empty images.
 */
#include "NoPluginOverview.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageDemo.h"
#include "core/AppPaths.h"
#include "ftp/FTPPassword.h"
#include "platform/SettingsStore.h"
#include "status/OverviewAdapter.h"
#include "status/OverviewDemo.h"
#include "status/OverviewModel.h"
#include "status/ThumbStore.h"

#include <QTemporaryDir>

namespace NoPluginOverview {

namespace {

// A fixed home, so the paths in the snapshots do not depend on the machine or user running the
// tests.
const AppPaths kPaths(QStringLiteral("/home/a"));
// Shared by both inbox states: photos still pending in one, left behind in the other.
constexpr int kInInbox = 3;

// The receiver of the overview's several-camera demo, taking photos.
FTPServerView receiver(const QDateTime& now)
{
    const FTPPageSnapshot page = FTPPageDemo::multi();
    FTPServerView ftp;
    ftp.enabled = true;
    ftp.portState = FTPPortState::ok;
    ftp.listeningPorts = page.ports;
    ftp.primaryIP = page.macIP;
    ftp.subnetPrefix = page.subnetPrefix;
    ftp.stats = page.stats;
    ftp.events = page.events;
    ftp.inboxDir = kPaths.ftpIn();
    ftp.cameras = FTPPageDemo::cameraStats(now).cams;
    return ftp;
}

} // namespace

// These names are matched as text in inputs(), so a new state needs an entry here and a branch
// there.
QStringList states()
{
    return {QStringLiteral("inbox"), QStringLiteral("inboxLeft"), QStringLiteral("noplugin"),
            QStringLiteral("keyringLocked"), QStringLiteral("keyringUnreachable"), QStringLiteral("keyringSilent"),
            QStringLiteral("keyringUnset")};
}

// An unknown name gives the common part alone, without a receiver. The exception is a name
// starting with "keyring", which gets the locked keyring's receiver unless a branch names it.
OverviewInputs inputs(const QString& state)
{
    // The event, studio, photos and figures of the overview's demo.
    const OverviewSnapshot demo = OverviewDemo::make();
    OverviewInputs in;
    in.now = demo.now;
    in.pluginCarried = false;
    in.home = kPaths.home;

    EngineView& e = in.engine;
    e.running = true;
    e.health.folder = e.health.net = e.health.cloud = Health::State::ok;
    e.health.netMs = e.health.cloudMs = 400;
    // 120 GiB, that is 128,849,018,880 bytes; the LL keeps the shift from overflowing a 32-bit
    // int.
    e.health.diskFree = 120LL << 30;
    e.health.pluginPossible = false;
    e.webURL = demo.hero->web;
    e.folders = {kPaths.vorbelOut()};
    // The pattern ends in a space, so appending a photo's fullTime gives a date and time. All the
    // photos get the date of the demo's `now`.
    const QString day = demo.now.toString(QStringLiteral("yyyy/MM/dd "));
    for (const OverviewSnapshot::Photo& p : demo.recent)
        e.recentUploads.append({demo.hero->meta.folder, p.name, day + p.fullTime});
    // Times are set relative to the demo's moment, so their ages come out the same on each run.
    e.lastUpload = demo.now.addSecs(-2);
    e.uploadedToday = int(demo.sentToday);
    e.hourly = demo.hourly;
    e.storageBytes = demo.storageUsed;

    StudioInfo studio;
    studio.name = demo.studioName.value_or(QString());
    studio.status = StudioStatus::active;
    // The demo has to carry studio usage, a hero and a photo count for the event: they are
    // dereferenced here without a check, while a missing studio name becomes an empty one.
    studio.usageBytes = qint64(demo.studioUsage->used);
    studio.limits.maxBytes = qint64(demo.studioUsage->max);
    studio.jobsActive = demo.studioUsage->jobs;
    studio.limits.maxJobs = demo.studioUsage->maxJobs;
    // The same code keys the photo count in the runtime and the event's statistics below, which
    // ties both to the current event.
    const QString code = demo.hero->meta.code;
    in.runtime = OverviewRuntime{{}, std::nullopt, studio, UploaderState::idle, {{code, int(*demo.eventPhotos)}}, {}};

    in.events.current = demo.hero->meta;
    in.events.stats.insert(code, EventStats{demo.hero->photos, demo.hero->views, demo.hero->saves, demo.now.addSecs(-30), std::nullopt});
    in.events.metasLoaded = true;

    if (state == QLatin1String("inbox") || state == QLatin1String("inboxLeft")) {
        FTPServerView ftp = receiver(in.now);
        // The route decides which counter holds the 3 photos. With the lightroom route they are
        // pending; with the direct route, which also names the event's folder as its job, they are
        // leftInInbox, and pending keeps the demo's value.
        if (state == QLatin1String("inbox")) {
            ftp.route = FTPRoute::lightroom;
            ftp.stats.pending = kInInbox;
        } else {
            ftp.route = FTPRoute::direct;
            ftp.job = demo.hero->meta.folder;
            ftp.stats.leftInInbox = kInInbox;
        }
        in.ftp = ftp;
    } else if (state.startsWith(QLatin1String("keyring"))) {
        // The receiver open and waiting for the first camera, a stand-in
        // password serving while the keyring is locked, out of reach or not
        // answering; or the application's file keeping the password.
        FTPServerView ftp;
        ftp.enabled = true;
        ftp.portState = FTPPortState::ok;
        ftp.listeningPorts = {21, 2121};
        ftp.primaryIP = QStringLiteral("172.20.10.2");
        ftp.inboxDir = kPaths.ftpIn();
        ftp.route = FTPRoute::direct;
        ftp.job = demo.hero->meta.folder;
        ftp.passwordStandIn = state != QLatin1String("keyringUnset");
        if (state == QLatin1String("keyringUnset")) {
            ftp.passwordStoreError = FTPPassword::noCollectionNote;
        } else if (state == QLatin1String("keyringUnreachable")) {
            ftp.passwordStandInReason = StandInReason::unreachable;
            ftp.passwordStoreError = FTPPassword::unreachableNote;
        } else if (state == QLatin1String("keyringSilent")) {
            ftp.passwordStandInReason = StandInReason::noAnswer;
            // Each note goes with its reason; the locked case below sets a note alone and leaves
            // the reason at its default.
            ftp.passwordStoreError = FTPPassword::noAnswerNote;
        } else {
            ftp.passwordStoreError = FTPPassword::standInNote;
        }
        in.ftp = ftp;
    } else if (state == QLatin1String("noplugin")) {
        // The one state that shows a trashed folder. It sets no receiver, so make() leaves the
        // camera register empty.
        in.trashed = {{QStringLiteral("Wedding_Old"), kPaths.vorbelOut() + QStringLiteral("/Wedding_Old"),
                       in.now.addDays(-2), 4, in.now.addSecs(-60), false}};
    }
    return in;
}

OverviewSnapshot make(const QString& state)
{
    const OverviewInputs in = inputs(state);
    const QDateTime now = in.now;
    // Model, thumbnails and camera register all get this one moment, so ages in the snapshot do
    // not shift while it is built.
    const auto clock = [now] { return now; };
    // A null image for any request, so no picture file has to exist under the sample paths.
    const auto noPicture = [](const QStringList&, int) { return QImage(); };
    // The camera register reads and keeps nothing here: its store is empty.
    QTemporaryDir dir;
    // The folder is declared before the store and so outlives it.
    SettingsStore settings(dir.filePath(QStringLiteral("settings.json")));
    FTPCameraBook book(settings, now);
    if (in.ftp) {
        const FTPPageDemo::Cameras cams = FTPPageDemo::cameraStats(now);
        book.sync(in.ftp->cameras, now);
        // Adds model and serial under the demo's own camera keys, after sync() has handed the
        // register the receiver's cameras.
        for (auto it = cams.ids.begin(); it != cams.ids.end(); ++it)
            book.noteIdentity(it.key(), it.value().model, it.value().serial);
    }
    OverviewModel model(clock, [](const QStringList&) { return std::nullopt; }, noPicture);
    ThumbStore thumbs(clock, noPicture);
    OverviewSnapshot s = OverviewAdapter::make(in, model, thumbs, book);
    s.liveClock = false; // the header keeps the sample moment's time, as the other pictures do
    return s;
}

} // namespace NoPluginOverview
