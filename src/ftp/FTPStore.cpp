#include "ftp/FTPStore.h"

#include "ftp/FTPEventLog.h"
#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPProblem.h"
#include "ftp/FTPResize.h"
#include "ftp/FTPTally.h"
#include "ftp/Kilobytes.h"
#include "ftp/Sha256.h"
#include "platform/HeapMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

namespace {

constexpr qsizetype kMaxSizes = 50;

// A received file's own names: ".ftp-" + an ID of kIdLength + "-" + the
// camera's name, then ".tmp" while it arrives and ".resize" while it waits;
// beside it the record of its move (FTPMoveRecords).
const QString kTempPrefix = QStringLiteral(".ftp-");
constexpr qsizetype kIdLength = 8;
const QString kWaitingSuffix = QStringLiteral(".resize");

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The sender of a photo an older version took in, which noted none.
const QString kUnknownSender = QStringLiteral("-");

// Moves `temp` to a free name for `name` in `dir` (created when missing).
bool moveInto(const QString& temp, const QString& dir, const QString& name)
{
    QDir().mkpath(dir);
    return QFile::rename(temp, FTPInboxPlan::uniquePath(dir, name, fileExists));
}

// The waiting name in `jobDir` of a received temporary file stored as
// `safe` (".ftp-ID-NAME.tmp" becomes ".ftp-ID-SAFE.resize").
QString waitingPath(const QString& temp, const QString& jobDir, const QString& safe)
{
    const QString id = QFileInfo(temp).fileName().mid(kTempPrefix.size(), kIdLength);
    return jobDir + QLatin1Char('/') + kTempPrefix + id + QLatin1Char('-') + safe + kWaitingSuffix;
}

// The camera's file name in a waiting name.
QString nameOfWaiting(const QString& fileName)
{
    QString name = fileName.chopped(kWaitingSuffix.size());
    name.remove(0, kTempPrefix.size());
    if (name.size() > kIdLength + 1 && name.at(kIdLength) == QLatin1Char('-'))
        name.remove(0, kIdLength + 1);
    return name;
}

// Copies a received file from another disk to `target`, under its
// temporary name in the target's folder until the copy is whole (the next
// start sweeps a half copy away).
bool copyInPlace(FileWriter& files, const QString& temp, const QString& target)
{
    QFile received(temp);
    if (!received.open(QIODevice::ReadOnly))
        return false;
    const QString copy = QFileInfo(target).path() + QLatin1Char('/') + QFileInfo(temp).fileName();
    int error = files.write(copy, received.readAll());
    if (error == 0)
        error = files.rename(copy, target);
    if (error != 0) {
        files.remove(copy);
        return false;
    }
    files.remove(temp);
    return true;
}

// Renames a received file to `target` in a folder that exists; a file that
// arrived in a folder on another disk is copied over.
bool putInPlace(FileWriter& files, const QString& temp, const QString& target)
{
    const int error = files.rename(temp, target);
    return error == 0 || (error == EXDEV && copyInPlace(files, temp, target));
}

QString thumbOf(const QString& full)
{
    const QFileInfo info(full);
    return info.path() + QStringLiteral("/thumbs/") + info.fileName();
}

} // namespace

FTPStore::FTPStore(std::function<Destination()> destination, FTPTally& tally, FTPProblem& problem,
                   FTPEventLog& events, HeapMemory& heap, int heapQuietMs, FTPInboxCount::Start listings,
                   FileWriter& files, QObject* parent)
    : QObject(parent)
    , m_destination(std::move(destination))
    , m_tally(tally)
    , m_problem(problem)
    , m_events(events)
    , m_heap(heap)
    , m_files(files)
    , m_ledger(files)
    , m_moves(files)
    , m_inboxCount(std::move(listings))
{
    m_intake.setMaxThreadCount(1);
    m_resizes.setMaxThreadCount(QThread::idealThreadCount());
    m_heapQuiet.setSingleShot(true);
    m_heapQuiet.setInterval(heapQuietMs);
    connect(&m_heapQuiet, &QTimer::timeout, this, &FTPStore::burstOver);
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &FTPStore::retryWaiting);
    // A listing asked before a switch of route is forgotten, so a count is
    // always of the route in use.
    connect(&m_inboxCount, &FTPInboxCount::counted, this,
            [this](qint64 files) { m_tally.setInboxCount(m_destination().route, files); });
}

FTPStore::~FTPStore()
{
    m_intake.waitForDone();
    m_resizes.waitForDone();
    FTPLog::flush(); // the files cleared after their upload lines
}

QString FTPStore::tempPath(const QString& name)
{
    const QString dir = m_destination().dir();
    QDir().mkpath(dir);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(kIdLength).toUpper();
    return dir + QLatin1Char('/') + kTempPrefix + id + QLatin1Char('-') + name + QStringLiteral(".tmp");
}

bool FTPStore::wantsDigest() const
{
    return m_destination().route == FTPRoute::direct;
}

std::optional<qint64> FTPStore::storedSize(const QString& safeName) const
{
    for (auto it = m_sizes.crbegin(); it != m_sizes.crend(); ++it)
        if (it->first == safeName)
            return it->second;
    return std::nullopt;
}

void FTPStore::store(const Upload& up, std::function<void(Result)> reply)
{
    m_tally.roll();
    const QString safe = up.byContent && !up.digest.isEmpty() ? FTPInboxPlan::contentName(up.digest)
                                                               : FTPInboxPlan::safeName(up.name);
    if (up.isTest) {
        QFile::remove(up.temp);
        reply(Result::stored);
        return;
    }
    if (up.bytes <= 0 || (FTPInboxPlan::isJPEG(safe) && !FTPInboxPlan::looksCompleteJPEG(up.temp))) {
        storeSuspect(up, safe, reply);
        return;
    }
    const Destination where = m_destination();
    if (where.route == FTPRoute::direct) {
        if (FTPInboxPlan::isImage(safe))
            storeDirect(up, safe, reply);
        else
            storeMoved(up, safe, where.jobDir + QStringLiteral("/_raw"), FTPRoute::direct, reply);
        return;
    }
    storeMoved(up, safe, where.inboxDir, FTPRoute::lightroom, reply);
}

QString FTPStore::replyText(Result result)
{
    switch (result) {
    case Result::stored:
    case Result::suspect:
        return QStringLiteral("226 Transfer complete");
    case Result::failed:
        return QStringLiteral("451 Cannot store file");
    }
    return QStringLiteral("451 Cannot store file");
}

// Moves an upload into `dir` under a free name, off the main thread, unless
// a file it would have been named after already holds the same bytes.
void FTPStore::storeMoved(const Upload& up, const QString& safe, const QString& dir, FTPRoute route,
                          const std::function<void(Result)>& reply)
{
    const QString stamp = FTPLog::stamp(m_events.now());
    m_intake.start([this, up, safe, dir, route, reply, stamp] {
        const Move move = moveIn(up, safe, dir, route, stamp);
        QMetaObject::invokeMethod(
            this, [this, up, safe, route, move, reply] { movedIn(up, safe, route, move, reply); },
            Qt::QueuedConnection);
    });
}

// The move is recorded first, so that a stop between the move and its
// upload line leaves the file to be counted at the next start; a record
// whose move never came is harmless (the camera, which heard no "226",
// sends the file again).
FTPStore::Move FTPStore::moveIn(const Upload& up, const QString& safe, const QString& dir, FTPRoute route,
                                const QString& stamp)
{
    const QStringList namesakes = FTPInboxPlan::namesakesOfSize(dir, safe, up.bytes);
    if (std::any_of(namesakes.begin(), namesakes.end(),
                    [&](const QString& path) { return FTPInboxPlan::sameBytes(up.temp, path); }))
        return {Intake::resent, {}};
    if (route == FTPRoute::direct)
        QDir().mkpath(dir); // the inbox is made when the server starts
    Move move{Intake::takenIn, FTPInboxPlan::uniquePath(dir, safe, fileExists)};
    // A file from this machine writes no upload line.
    move.recorded = !up.local && m_moves.note(up.temp, {route, safe, up.bytes, up.ip, up.seconds, stamp, move.dest});
    if (putInPlace(m_files, up.temp, move.dest))
        return move;
    if (move.recorded)
        m_moves.remove(up.temp);
    m_files.remove(up.temp);
    return {Intake::failed, {}};
}

void FTPStore::movedIn(const Upload& up, const QString& safe, FTPRoute route, const Move& move,
                       const std::function<void(Result)>& reply)
{
    switch (move.intake) {
    case Intake::takenIn:
        remember(safe, up.bytes);
        counted(safe, up.bytes, up.seconds, up.ip, up.local);
        if (route == FTPRoute::lightroom) {
            emit received(move.dest, FTPRoute::lightroom, up.ip);
            recount();
        }
        if (move.recorded)
            clearMoveRecord(up.temp);
        reply(Result::stored);
        return;
    case Intake::resent:
        resent(up, safe, reply);
        return;
    case Intake::failed:
        storeFailed(up, safe);
        reply(Result::failed);
        return;
    }
}

// On the log's writer right after the file's upload line: a record left by
// a stop always has its line at the end of the log, never rotated away.
void FTPStore::clearMoveRecord(const QString& temp)
{
    FTPLog::afterQueued([this, temp] { m_moves.remove(temp); });
}

// The same photo came again (the camera never heard that it was stored):
// nothing new is kept and the camera hears that all is well.
void FTPStore::resent(const Upload& up, const QString& safe, const std::function<void(Result)>& reply)
{
    QFile::remove(up.temp);
    m_problem.stored(safe, up.local);
    m_events.line(up.ip, QStringLiteral("resend"), safe + QStringLiteral(" ส่งซ้ำ (ไฟล์เดิมเก็บไว้แล้ว ไม่เก็บซ้ำ)"));
    reply(Result::stored);
}

// The problem text and event of a file that could not be put in place.
void FTPStore::storeFailed(const Upload& up, const QString& safe)
{
    fileProblem(up, safe, QStringLiteral("เก็บไฟล์ ") + safe + QStringLiteral(" ไม่ได้ (โฟลเดอร์ปลายทางมีปัญหา?)"),
                FTPEventKind::failed, safe + QStringLiteral(" เก็บลงโฟลเดอร์ไม่ได้"));
}

void FTPStore::fileProblem(const Upload& up, const QString& safe, const QString& text, FTPEventKind kind,
                           const QString& detail)
{
    m_problem.setForFile(text, safe);
    if (!up.local)
        m_events.record(kind, up.ip, detail);
}

void FTPStore::storeSuspect(const Upload& up, const QString& safe, const std::function<void(Result)>& reply)
{
    if (!moveInto(up.temp, m_destination().dir() + QStringLiteral("/_suspect"), safe)) {
        // The received bytes stay in their temporary file; the camera is told.
        storeFailed(up, safe);
        reply(Result::failed);
        return;
    }
    fileProblem(up, safe,
                QStringLiteral("ไฟล์ ") + safe
                    + QStringLiteral(" อาจไม่สมบูรณ์ — แยกไว้ในโฟลเดอร์ _suspect (ไม่ส่งให้แขก) · ถ้ารูปนี้สำคัญ ให้ส่งจากกล้องใหม่"),
                FTPEventKind::suspect,
                safe + QStringLiteral(" · ") + QString::number(wholeKB(up.bytes))
                    + QStringLiteral(" KB — ไฟล์อาจไม่ครบ แยกไว้ใน _suspect"));
    reply(Result::suspect);
}

void FTPStore::storeDirect(const Upload& up, const QString& safe, const std::function<void(Result)>& reply)
{
    Resize photo{up, safe, m_destination().jobDir, {}, FTPLog::stamp(m_events.now())};
    remember(safe, up.bytes);
    ++m_intakes;
    updatePending();
    m_intake.start([this, photo, reply]() mutable {
        const Intake intake = takeIn(photo);
        QMetaObject::invokeMethod(
            this, [this, photo, intake, reply] { takenIn(photo, intake, reply); }, Qt::QueuedConnection);
    });
}

// The job and the route are read when the transfer ends: a job folder that
// did not exist when it began is made now. The photo and its sender are
// noted before it gets its waiting name, so that a photo taken in always has
// its sender on record; a note whose photo never got there is harmless (the
// camera, which heard no "226", sends it again and it is taken in then).
FTPStore::Intake FTPStore::takeIn(Resize& photo)
{
    Upload& up = photo.up;
    QDir().mkpath(photo.jobDir);
    const QByteArray digest = up.digest.isEmpty() ? Sha256::ofFile(up.temp) : up.digest;
    const auto claim =
        m_ledger.claim(photo.jobDir, photo.safe, digest, FTPInboxPlan::stem(photo.safe) + QStringLiteral(".jpg"),
                       FTPReceivedLedger::Sender{up.ip, up.seconds, up.local, photo.stamp});
    if (claim.given) {
        m_files.remove(up.temp);
        return Intake::resent;
    }
    const QString waiting = waitingPath(up.temp, photo.jobDir, photo.safe);
    if (!putInPlace(m_files, up.temp, waiting)) {
        m_files.remove(up.temp);
        m_ledger.settle(claim.output);
        return Intake::failed;
    }
    up.temp = waiting;
    photo.full = claim.output;
    return Intake::takenIn;
}

void FTPStore::takenIn(const Resize& photo, Intake intake, const std::function<void(Result)>& reply)
{
    --m_intakes;
    switch (intake) {
    case Intake::takenIn:
        startResize(photo);
        reply(Result::stored);
        return;
    case Intake::resent:
        updatePending();
        resent(photo.up, photo.safe, reply);
        return;
    case Intake::failed:
        // The camera still has the photo and sends it again.
        updatePending();
        storeFailed(photo.up, photo.safe);
        reply(Result::failed);
        return;
    }
}

void FTPStore::startResize(const Resize& photo)
{
    ++m_resizing;
    updatePending();
    m_heapQuiet.stop();
    m_resizes.start([this, photo] {
        const ResizeOutcome outcome = resize(photo);
        QMetaObject::invokeMethod(this, [this, photo, outcome] { resized(photo, outcome); }, Qt::QueuedConnection);
    });
}

// The waiting file of a resized photo stays until the photo is counted.
FTPStore::ResizeOutcome FTPStore::resize(const Resize& photo)
{
    const FTPResize::Made made =
        photo.made ? FTPResize::Made::ok : FTPResize::make(photo.up.temp, photo.full, thumbOf(photo.full), m_files);
    switch (made) {
    case FTPResize::Made::ok:
        m_ledger.settle(photo.full);
        return ResizeOutcome::resized;
    case FTPResize::Made::noSpace:
        return ResizeOutcome::noSpace; // it waits, its output stays promised
    case FTPResize::Made::undecodable:
    case FTPResize::Made::unwritten:
        break;
    }
    if (!moveInto(photo.up.temp, photo.jobDir + QStringLiteral("/_failed"), photo.safe))
        return ResizeOutcome::kept; // waits for the next start
    m_ledger.settle(photo.full);
    return ResizeOutcome::setAside;
}

void FTPStore::resized(Resize photo, ResizeOutcome outcome)
{
    const Upload& up = photo.up;
    switch (outcome) {
    case ResizeOutcome::resized:
        countAndClear(photo); // in place once that is done
        return;
    case ResizeOutcome::setAside:
        fileProblem(up, photo.safe,
                    QStringLiteral("ย่อรูป ") + photo.safe
                        + QStringLiteral(" ไม่ได้ (ไฟล์เสีย?) — เก็บต้นฉบับไว้ในโฟลเดอร์ _failed ของงาน"),
                    FTPEventKind::failed, photo.safe + QStringLiteral(" ย่อรูปไม่ได้ → เก็บไว้ใน _failed"));
        break;
    case ResizeOutcome::noSpace:
        // The received file waits for room; the camera need not send it again.
        if (photo.reported) {
            m_waiting.prepend(photo); // still no room: it stays the first to try
        } else {
            photo.reported = true;
            m_waiting.append(photo);
            fileProblem(up, photo.safe,
                        QStringLiteral("ดิสก์เต็ม — รูป ") + photo.safe
                            + QStringLiteral(" รอย่ออยู่ · เคลียร์พื้นที่แล้วแอพจะย่อให้เอง ไม่ต้องส่งจากกล้องใหม่"),
                        FTPEventKind::failed, photo.safe + QStringLiteral(" เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
        }
        if (!m_retry.isActive())
            m_retry.start();
        break;
    case ResizeOutcome::kept:
        // Neither resized nor set aside: the received file waits for the next start.
        storeFailed(up, photo.safe);
        break;
    }
    resizeEnded();
    updatePending();
}

// Its waiting file goes on the log's writer right after its upload line: a
// stop in between leaves the photo to be counted at the next start.
void FTPStore::countAndClear(const Resize& photo)
{
    const Upload& up = photo.up;
    counted(photo.safe, up.bytes, photo.timed ? std::optional(up.seconds) : std::nullopt, up.ip, up.local);
    FTPLog::afterQueued([this, photo] {
        m_files.remove(photo.up.temp);
        QMetaObject::invokeMethod(this, [this, photo] { placed(photo); }, Qt::QueuedConnection);
    });
}

void FTPStore::placed(const Resize& photo)
{
    resizeEnded();
    emit received(photo.full, FTPRoute::direct, photo.up.ip);
    // The disk has room again for those that waited.
    while (!m_waiting.isEmpty())
        startResize(m_waiting.takeFirst());
    updatePending();
}

void FTPStore::resizeEnded()
{
    --m_resizing;
    if (m_resizing == 0)
        m_heapQuiet.start();
}

void FTPStore::retryWaiting()
{
    if (!m_waiting.isEmpty())
        startResize(m_waiting.takeFirst());
}

qint64 FTPStore::outstanding() const
{
    return m_intakes + m_resizing + m_waiting.size();
}

// On the direct route `pending` is the photos not yet in place; on the
// Lightroom route the inbox listing alone sets it.
void FTPStore::updatePending()
{
    if (m_destination().route == FTPRoute::direct)
        m_tally.setPending(outstanding());
}

// A decode takes tens of megabytes; the heap keeps them for the next
// photo. With no photo in sight they go back.
void FTPStore::burstOver()
{
    HeapMemory& heap = m_heap;
    m_resizes.start([&heap] { heap.release(); });
}

void FTPStore::counted(const QString& name, qint64 bytes, std::optional<double> seconds, const QString& ip,
                       bool local)
{
    m_tally.received(name, seconds);
    m_problem.stored(name, local);
    if (local)
        return;
    m_events.record(FTPEventKind::upload, ip, uploadDetail(name, bytes, seconds), m_tally.keep(seconds));
    if (ip != kUnknownSender)
        m_tally.cameraReceived(ip, bytes, seconds.value_or(0), name);
}

void FTPStore::remember(const QString& name, qint64 bytes)
{
    m_sizes.removeIf([&](const QPair<QString, qint64>& e) { return e.first == name; });
    m_sizes.append({name, bytes});
    while (m_sizes.size() > kMaxSizes)
        m_sizes.removeFirst();
}

void FTPStore::sweepTemps(const QString& inboxDir, const QString& outRoot)
{
    // A little slack for the file system's coarser clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString stamp = FTPLog::stamp(m_events.now());
    m_intake.start([this, inboxDir, outRoot, before, stamp] {
        QStringList jobDirs;
        for (const QString& job : QDir(outRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            jobDirs.append(outRoot + QLatin1Char('/') + job);
        // Before the temporary files go: a record whose file is still one was never moved.
        const QList<FTPMoveRecords::Moved> moved = unlogged(QStringList{inboxDir} + jobDirs);
        QStringList dirs{inboxDir};
        for (const QString& dir : jobDirs)
            dirs << dir << dir + QStringLiteral("/thumbs");
        for (const QString& dir : dirs) {
            const QFileInfoList temps =
                QDir(dir).entryInfoList({kTempPrefix + QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
            for (const QFileInfo& temp : temps)
                if (temp.lastModified() < before)
                    QFile::remove(temp.absoluteFilePath());
        }
        const QList<Resize> photos = resumable(jobDirs, stamp);
        QMetaObject::invokeMethod(
            this,
            [this, moved, photos] {
                countMoved(moved);
                for (const Resize& photo : photos)
                    startResize(photo);
            },
            Qt::QueuedConnection);
    });
}

QList<FTPMoveRecords::Moved> FTPStore::unlogged(const QStringList& dirs)
{
    QList<FTPMoveRecords::Moved> out;
    std::optional<QStringList> log; // read when first needed
    for (const FTPMoveRecords::Moved& moved : m_moves.moved(dirs)) {
        const FTPMoveRecords::Record& r = moved.record;
        if (!log)
            log = FTPLog::lines(m_events.path());
        if (FTPLog::holds(*log, r.stamp,
                          {r.ip, rawValue(FTPEventKind::upload), uploadDetail(r.name, r.bytes, r.seconds)}))
            m_moves.remove(moved.temp);
        else
            out.append(moved);
    }
    return out;
}

// Files moved before a stop are counted as they would have been then.
void FTPStore::countMoved(const QList<FTPMoveRecords::Moved>& moved)
{
    for (const FTPMoveRecords::Moved& m : moved) {
        const FTPMoveRecords::Record& r = m.record;
        counted(r.name, r.bytes, r.seconds, r.ip, false);
        if (r.route == FTPRoute::lightroom && m.inPlace)
            emit received(r.path, FTPRoute::lightroom, r.ip);
        clearMoveRecord(m.temp);
    }
    if (!moved.isEmpty())
        recount();
}

QList<FTPStore::Resize> FTPStore::resumable(const QStringList& jobDirs, const QString& stamp)
{
    QList<Resize> photos;
    std::optional<QStringList> log; // read when first needed
    for (const QString& dir : jobDirs) {
        const QFileInfoList waiting =
            QDir(dir).entryInfoList({kTempPrefix + QLatin1Char('*') + kWaitingSuffix}, QDir::Files | QDir::Hidden);
        for (const QFileInfo& file : waiting) {
            Resize photo;
            Upload& up = photo.up;
            up.temp = file.absoluteFilePath();
            up.name = nameOfWaiting(file.fileName());
            up.bytes = file.size();
            photo.safe = FTPInboxPlan::safeName(up.name);
            photo.jobDir = dir;
            const QByteArray digest = Sha256::ofFile(up.temp);
            const auto claim =
                m_ledger.claim(dir, photo.safe, digest, FTPInboxPlan::stem(photo.safe) + QStringLiteral(".jpg"));
            photo.full = claim.output;
            // Given already: resized before the stop, else another copy of
            // the photo is resumed here.
            photo.made = claim.given && QFileInfo::exists(claim.output);
            if (claim.given && !photo.made) {
                m_files.remove(up.temp);
                continue;
            }
            FTPReceivedLedger::Sender sender;
            if (claim.sender) {
                sender = *claim.sender;
                // Counted before the stop unless the log lacks its upload
                // line (a photo from this machine has none).
                if (photo.made && !sender.local) {
                    if (!log)
                        log = FTPLog::lines(m_events.path());
                    if (FTPLog::holds(*log, sender.stamp,
                                      {sender.ip, rawValue(FTPEventKind::upload),
                                       uploadDetail(photo.safe, up.bytes, sender.seconds)})) {
                        m_files.remove(up.temp);
                        continue;
                    }
                }
            } else {
                // Taken in by an older version, which noted no sender and
                // counted a photo only once its waiting file was gone: never
                // counted. Its sender is noted now, unknown, so that a stop
                // after its count does not count it again.
                sender = {kUnknownSender, std::nullopt, false, stamp};
                m_ledger.noteSender(dir, photo.safe, digest, sender);
            }
            up.ip = sender.ip;
            up.seconds = sender.seconds.value_or(0);
            up.local = sender.local;
            photo.timed = sender.seconds.has_value();
            photo.stamp = sender.stamp;
            photos.append(photo);
        }
    }
    return photos;
}

void FTPStore::recount()
{
    m_inboxCount.ask(m_destination().inboxDir);
}

void FTPStore::countAnew()
{
    // Whatever a listing under way finds belongs to another route.
    m_inboxCount.forget();
    m_tally.forgetInboxCount();
    recount();
}

void FTPStore::routeChanged(FTPRoute route)
{
    if (route == FTPRoute::direct)
        m_tally.setPending(outstanding()); // the photos not yet in place now
    countAnew();
}

QString FTPStore::uploadDetail(const QString& name, qint64 bytes, std::optional<double> seconds)
{
    QString text = name + QStringLiteral(" · ") + QString::number(wholeKB(bytes)) + QStringLiteral(" KB");
    if (!seconds)
        return text;
    const qint64 kbps = kbPerSecond(bytes, *seconds);
    text += QStringLiteral(" · ") + QString::asprintf("%.1f", *seconds) + QStringLiteral(" วิ · ")
        + QString::number(kbps) + QStringLiteral(" KB/วิ");
    if (bytes > 1'048'576 && kbps <= 299)
        text += QStringLiteral(" · Wi-Fi ช้า — ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium");
    return text;
}
