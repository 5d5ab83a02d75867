/*
 * Drives two background jobs from one timer and applies their results on the object's own thread.
 * tick copies the host's state, starts a scan on the thread pool, then calls releaseTick, which
 * starts a release pass on a separate thread. Each worker posts its result back as a queued call
 * to applyScan or applyRelease; m_scanning and m_releasing stay set until then, so no job overlaps
 * itself. Released names go into m_released, which hides them from the affected list, and into
 * m_reuse, where later scans watch for the folder's return.
 */
#include "events/TrashWatch.h"

#include "core/FolderKeys.h"
#include "events/ReleaseRoots.h"
#include "events/TrashScanFolders.h"

#include <QFileInfo>
#include <QtConcurrent>

struct TrashWatch::ScanResult {
    QString sig;
    std::optional<QList<TrashedFolder>> found; // only when a full scan ran
    QMap<QString, int> counts;                 // files of returning folders
};

struct TrashWatch::ReleaseResult {
    ReleaseRoots::Roots roots;
    bool known = true;
    bool remoteOK = true;
    std::optional<NameReleaser::Output> output;
    std::optional<QDateTime> listWritten;
};

namespace {

// Serves both as the skip reason compared with the releaser's output and as a key in m_blockLogged
// and m_saidOnce.
const QString kStale = QStringLiteral("stale");

QString nfcAll(const QString& name)
{
    return FolderKeys::nfcKey(name);
}

} // namespace

TrashWatch::TrashWatch(TrashWatchEnv env, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    m_timer.setInterval(m_env.tickMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TrashWatch::tick);
}

TrashWatch::~TrashWatch()
{
    // The stop request comes first so that a runner holding the token can end its wait; otherwise
    // the waits below could last as long as the release. Both workers post to `this`, so neither
    // may outlive it.
    m_stop.request_stop();
    m_scanWork.waitForFinished();
    if (m_releaseThread)
        m_releaseThread->wait();
}

QList<TrashedFolder> TrashWatch::active() const
{
    QList<TrashedFolder> out;
    for (const TrashedFolder& f : m_affected) {
        if (f.pendingNewPhotos > 0)
            out.append(f);
    }
    return out;
}

void TrashWatch::setDemo(const QList<TrashedFolder>& list)
{
    setAffected(list);
}

void TrashWatch::setReleaseExec(NameReleaser::Exec exec)
{
    m_exec = std::move(exec);
}

void TrashWatch::start()
{
    if (m_timer.isActive())
        return;
    m_timer.start();
    tick();
}

QString TrashWatch::listPath() const
{
    return m_env.host.dataDir() + QStringLiteral("/.state/trash.tsv");
}

void TrashWatch::tick()
{
    // A scan still under way skips the whole tick, the release pass included.
    if (m_scanning)
        return;
    const QDateTime now = m_env.clock();
    const QString tsv = listPath();
    const QStringList sources = m_env.host.folders();
    const std::optional<QDateTime> cutoff = m_env.settings ? TrashScan::notBefore(*m_env.settings) : std::nullopt;
    // The signature misses changes deep inside a folder, so a full scan is forced once 60 seconds
    // have passed since the last one was applied, and on the first tick.
    const bool force = !m_lastScan || m_lastScan->msecsTo(now) >= qint64(rescanSeconds) * 1000;
    const QString previous = m_lastSig;
    // Entries older than six hours are dropped before the names are copied, so the worker no
    // longer counts files for them.
    for (auto it = m_reuse.begin(); it != m_reuse.end();)
        it = it->at.msecsTo(now) >= qint64(reuseSeconds) * 1000 ? m_reuse.erase(it) : std::next(it);
    const QList<QString> reuseKeys = m_reuse.keys();
    const QSet<QString> names(reuseKeys.cbegin(), reuseKeys.cend());

    m_scanning = true;
    // The result is posted back before the work ends; the destructor waits for the work.
    m_scanWork = QtConcurrent::run([this, tsv, sources, cutoff, force, previous, names] {
        ScanResult r;
        r.sig = TrashScan::signature(tsv, sources);
        if (force || r.sig != previous)
            r.found = TrashScan::scan(tsv, sources, cutoff);
        r.counts = TrashScan::fileCounts(names, sources);
        QMetaObject::invokeMethod(this, [this, r] { applyScan(r); }, Qt::QueuedConnection);
    });
    releaseTick();
}

void TrashWatch::applyScan(const ScanResult& r)
{
    m_scanning = false;
    m_lastSig = r.sig;
    // Runs ahead of the early return because the counts arrive with each scan, full or not.
    reuseCheck(r.counts);
    // Unset means no full scan ran and the shown list stays; an empty list is a real result and
    // clears it.
    if (!r.found)
        return;
    m_lastScan = m_env.clock();
    QList<TrashedFolder> list;
    for (const TrashedFolder& f : *r.found) {
        if (!m_released.contains(nfcAll(f.name)))
            list.append(f);
    }
    setAffected(list);
}

void TrashWatch::reuseCheck(const QMap<QString, int>& counts)
{
    for (auto it = m_reuse.begin(); it != m_reuse.end();) {
        // An entry starts with 0 files, so a returning folder needs the same count in two scans
        // running. Counts of 0, 12, 40, 40 store 12, then 40, and send on the fourth. If the host
        // is stopped or busy then, the entry stays for a later scan.
        const int count = counts.value(it.key(), 0);
        // A released folder is back and has stopped growing: send it all once.
        if (count > 0 && count == it->files && m_env.host.running() && !m_env.host.busy()) {
            m_env.host.log(QStringLiteral("📂 โฟลเดอร์ \"") + it.key()
                           + QStringLiteral("\" กลับมาพร้อมรูป → ส่งทั้งหมดรอบเต็ม 1 ครั้ง (รูปที่ลากกลับเข้ามาจะขึ้นเลย ไม่ต้องรอ)"));
            // Removing the entry makes the send happen once per release. The log line above has to
            // come first, as it still reads the key.
            it = m_reuse.erase(it);
            m_env.host.syncNow();
            continue;
        }
        if (count != it->files)
            it->files = count;
        ++it;
    }
}

void TrashWatch::releaseTick()
{
    if (m_releasing || !m_exec)
        return;
    // Made on the first pass with the runner set by then, and kept for the passes that follow.
    if (!m_releaser)
        m_releaser = std::make_shared<NameReleaser>(QStringLiteral("web-release"), QString(), m_exec, m_env.clock);
    // Destroying a QThread that is still running aborts the program, so the wait must come before
    // the reset.
    if (m_releaseThread) {
        m_releaseThread->wait(); // it has handed its result over already
        m_releaseThread.reset();
    }
    const QStringList folders = m_env.host.folders();
    const bool known = m_env.host.foldersKnown();
    const QStringList retired = m_env.host.retiredFolders();
    const QString dataDir = m_env.host.dataDir();
    const QString tsv = listPath();
    const QString home = m_env.home;
    const QString defaultOut = m_env.defaultOut;
    const QDateTime now = m_env.clock();
    // Called inside the release thread, so a function supplied through m_env must work off the
    // main thread.
    const std::function<QStringList()> mounts = m_env.mounts ? m_env.mounts : &ReleaseRoots::mountedRoots;
    m_releasing = true;

    // Its own thread: a release waits on the web, and nothing else may wait behind it.
    m_releaseThread.reset(QThread::create([this, releaser = m_releaser, folders, known, retired, dataDir, tsv, home, defaultOut, now, mounts] {
        ReleaseResult r;
        const std::optional<ReleaseRoots::Conf> conf =
            ReleaseRoots::confValues(dataDir + QLatin1Char('/') + ReleaseRoots::confName, home, defaultOut);
        r.roots = ReleaseRoots::gatherRoots(folders, known, conf, retired, mounts());
        r.known = known;
        // An unreadable configuration counts as a matching remote here; gatherRoots has already
        // made the roots not ok for it, and the log then gives that reason alone.
        r.remoteOK = !conf || ReleaseRoots::remoteMatches(conf->remote);
        r.output = releaser->pass(NameReleaser::Input{tsv, r.roots.roots, r.roots.ok, r.remoteOK}, now);
        // Read after the pass, so the date includes a list rewritten while the pass ran.
        const QFileInfo list(tsv);
        if (list.exists())
            r.listWritten = list.lastModified();
        QMetaObject::invokeMethod(this, [this, r] { applyRelease(r); }, Qt::QueuedConnection);
    }));
    m_releaseThread->start(QThread::LowPriority);
}

void TrashWatch::applyRelease(const ReleaseResult& r)
{
    m_releasing = false;
    // Forgetting comes before retiredFolders is read again below, so the keys are built from the
    // shortened list.
    if (!r.roots.forget.isEmpty())
        m_env.host.forgetRetired(r.roots.forget);
    const QStringList retiredKeys = [&] {
        QStringList keys;
        for (const QString& f : m_env.host.retiredFolders())
            keys.append(FolderKeys::pathKey(f));
        return keys;
    }();
    for (const QString& blocker : r.roots.blockedBy) {
        if (blocker == ReleaseRoots::confName) {
            noteBlocker(blocker, QStringLiteral("อ่านไฟล์ตั้งค่า vorbel-sync.conf ไม่ออก"));
            continue;
        }
        const QString key = FolderKeys::pathKey(blocker);
        QString shown = blocker;
        // Replacing an empty text would insert "~" around every character, hence the check.
        if (!m_env.home.isEmpty())
            shown.replace(m_env.home, QStringLiteral("~"));
        if (retiredKeys.contains(key))
            noteBlocker(key, QStringLiteral("ดูโฟลเดอร์ที่เคยเอาออกจากรายการ ") + shown
                                 + QStringLiteral(" ไม่ได้ (ดิสก์ยังไม่เสียบ) · ไม่ใช้ดิสก์นี้แล้ว: หน้า การซิงค์ → โฟลเดอร์ต้นทาง → กด เลิกดูโฟลเดอร์นี้"));
        else
            noteBlocker(key, QStringLiteral("ดูโฟลเดอร์ ") + shown + QStringLiteral(" ไม่ได้ (ดิสก์ยังไม่เสียบ / ไม่มีโฟลเดอร์นี้)"));
    }
    if (!r.output)
        return;
    const NameReleaser::Output& out = *r.output;
    for (const QString& line : out.log)
        m_env.host.log(line);

    // Only the first reason that applies is noted: a broken folder setting hides a wrong remote,
    // and both hide an old list.
    if (!r.known) {
        noteBlocker(QStringLiteral("!known"), QStringLiteral("ค่าโฟลเดอร์ต้นทางเสีย · ตั้งโฟลเดอร์ต้นทางใหม่ในหน้า การซิงค์ ก่อน"));
    } else if (!r.remoteOK) {
        noteBlocker(QStringLiteral("!remote"), QStringLiteral("ไฟล์ตั้งค่าตัวส่งชี้ปลายทางไว้ที่อื่น"));
    } else if (out.skipped == kStale && out.waiting > 0 && !m_env.host.running()) {
        noteBlocker(kStale, QStringLiteral("ส่งอัตโนมัติหยุดอยู่ · เปิดส่งอัตโนมัติก่อน แอพถึงจะปลดชื่อได้"));
    } else if (out.skipped == kStale && out.waiting > 0) {
        // Blame the network only when the web side asked for a new list a
        // while ago and none came; a list merely older than the release
        // trusts waits for its next scheduled refresh.
        const QDateTime now = m_env.clock();
        const std::optional<QDateTime> asked = m_env.listAskedAt();
        // Asked at 10:00:00 with a list from 09:55, this is still false at 10:00:59 and true from
        // 10:01:00. A list that does not exist counts as failed at once.
        const bool failed = !r.listWritten
            || (asked && *r.listWritten < *asked && asked->msecsTo(now) >= 60 * 1000);
        if (failed) {
            noteBlocker(kStale, QStringLiteral("ยังดึงรายชื่องานที่ลบจากคลาวด์ไม่สำเร็จ (เน็ตหลุด?) · จะปลดชื่อเมื่อส่งรอบถัดไปสำเร็จ"));
        } else if (!m_saidOnce.contains(kStale)) {
            // m_blockLogged is emptied after each pass that was not skipped, so without this
            // second set the note would return whenever the list grew old again.
            m_saidOnce.insert(kStale);
            noteBlocker(QStringLiteral("stale.wait"),
                        QStringLiteral("รายชื่องานที่ลบจากคลาวด์เก่าเกิน 15 นาที · จะปลดชื่อหลังดึงรายชื่อรอบถัดไป"));
        }
    }
    // Once a pass goes through, a blocker that comes back later is worth a new log line.
    if (!out.skipped)
        m_blockLogged.clear();

    const QDateTime now = m_env.clock();
    for (const QString& name : out.released)
        m_reuse.insert(nfcAll(name), Reuse{now, 0});
    // Rebuilt from the latest output instead of added to, so a name that leaves `recent` can show
    // up again with the next full scan.
    m_released.clear();
    for (const QString& name : out.recent.value_or(QStringList()))
        m_released.insert(nfcAll(name));
    QList<TrashedFolder> left;
    for (const TrashedFolder& f : m_affected) {
        if (!m_released.contains(nfcAll(f.name)))
            left.append(f);
    }
    setAffected(left);
}

void TrashWatch::noteBlocker(const QString& key, const QString& reason)
{
    // The same blocker is met again on each pass; the key keeps it to one line until the set is
    // cleared.
    if (m_blockLogged.contains(key))
        return;
    m_blockLogged.insert(key);
    m_env.host.log(QStringLiteral("ยังไม่ปลดชื่องานที่ลบแล้วให้อัตโนมัติ — ") + reason
                   + QStringLiteral(" · ชื่องานที่ลบแล้วยังถูกกันไว้ตามเดิม"));
}

void TrashWatch::setAffected(const QList<TrashedFolder>& list)
{
    // The sole place that writes m_affected; comparing first keeps the signal quiet when a scan
    // finds nothing different.
    if (m_affected == list)
        return;
    m_affected = list;
    emit affectedChanged();
}
