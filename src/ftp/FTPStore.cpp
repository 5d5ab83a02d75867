#include "ftp/FTPStore.h"

#include "ftp/FTPEventLog.h"
#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPProblem.h"
#include "ftp/FTPResize.h"
#include "ftp/FTPTally.h"
#include "ftp/Kilobytes.h"
#include "platform/HeapMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

constexpr qsizetype kMaxSizes = 50;

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Moves `temp` to a free name for `name` in `dir` (created when missing).
bool moveInto(const QString& temp, const QString& dir, const QString& name)
{
    QDir().mkpath(dir);
    return QFile::rename(temp, FTPInboxPlan::uniquePath(dir, name, fileExists));
}

} // namespace

FTPStore::FTPStore(std::function<Destination()> destination, FTPTally& tally, FTPProblem& problem,
                   FTPEventLog& events, HeapMemory& heap, int heapQuietMs, FTPInboxCount::Start listings,
                   QObject* parent)
    : QObject(parent)
    , m_destination(std::move(destination))
    , m_tally(tally)
    , m_problem(problem)
    , m_events(events)
    , m_heap(heap)
    , m_inboxCount(std::move(listings))
{
    m_resizes.setMaxThreadCount(QThread::idealThreadCount());
    m_heapQuiet.setSingleShot(true);
    m_heapQuiet.setInterval(heapQuietMs);
    connect(&m_heapQuiet, &QTimer::timeout, this, &FTPStore::burstOver);
    connect(&m_inboxCount, &FTPInboxCount::counted, &m_tally, &FTPTally::setPending);
}

FTPStore::~FTPStore()
{
    m_resizes.waitForDone();
}

QString FTPStore::tempPath(const QString& name)
{
    const QString dir = m_destination().dir();
    QDir().mkpath(dir);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    return dir + QStringLiteral("/.ftp-") + id + QLatin1Char('-') + name + QStringLiteral(".tmp");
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
    const QString safe = FTPInboxPlan::safeName(up.name);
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
    case Result::noSpace:
        return QStringLiteral("452 Insufficient storage");
    }
    return QStringLiteral("451 Cannot store file");
}

// Moves an upload into `dir` under a free name, unless a file it would have
// been named after already holds the same bytes (compared off the main thread).
void FTPStore::storeMoved(const Upload& up, const QString& safe, const QString& dir, FTPRoute route,
                          const std::function<void(Result)>& reply)
{
    const QStringList namesakes = FTPInboxPlan::namesakesOfSize(dir, safe, up.bytes);
    if (namesakes.isEmpty()) {
        move(up, safe, dir, route, reply);
        return;
    }
    m_resizes.start([this, up, safe, dir, route, reply, namesakes] {
        const bool same = std::any_of(namesakes.begin(), namesakes.end(),
                                      [&](const QString& path) { return FTPInboxPlan::sameBytes(up.temp, path); });
        QMetaObject::invokeMethod(
            this,
            [this, up, safe, dir, route, reply, same] {
                if (same)
                    resent(up, safe, reply);
                else
                    move(up, safe, dir, route, reply);
            },
            Qt::QueuedConnection);
    });
}

void FTPStore::move(const Upload& up, const QString& safe, const QString& dir, FTPRoute route,
                    const std::function<void(Result)>& reply)
{
    if (route == FTPRoute::direct)
        QDir().mkpath(dir); // the inbox is made when the server starts
    const QString dest = FTPInboxPlan::uniquePath(dir, safe, fileExists);
    if (!QFile::rename(up.temp, dest)) {
        storeFailed(up, safe);
        QFile::remove(up.temp);
        reply(Result::failed);
        return;
    }
    remember(safe, up.bytes);
    counted(safe, up.bytes, up.seconds, up.ip, up.local);
    if (route == FTPRoute::lightroom) {
        emit received(dest, FTPRoute::lightroom, up.ip);
        recount();
    }
    reply(Result::stored);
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
    m_problem.setForFile(QStringLiteral("เก็บไฟล์ ") + safe + QStringLiteral(" ไม่ได้ (โฟลเดอร์ปลายทางมีปัญหา?)"), safe);
    if (!up.local)
        m_events.record(FTPEventKind::failed, up.ip, safe + QStringLiteral(" เก็บลงโฟลเดอร์ไม่ได้"));
}

void FTPStore::storeSuspect(const Upload& up, const QString& safe, const std::function<void(Result)>& reply)
{
    if (!moveInto(up.temp, m_destination().dir() + QStringLiteral("/_suspect"), safe)) {
        // The received bytes stay in their temporary file; the camera is told.
        storeFailed(up, safe);
        reply(Result::failed);
        return;
    }
    m_problem.setForFile(QStringLiteral("ไฟล์ ") + safe
                             + QStringLiteral(" อาจไม่สมบูรณ์ — แยกไว้ในโฟลเดอร์ _suspect (ไม่ส่งให้แขก) · ถ้ารูปนี้สำคัญ ให้ส่งจากกล้องใหม่"),
                         safe);
    if (!up.local)
        m_events.record(FTPEventKind::suspect, up.ip,
                        safe + QStringLiteral(" · ") + QString::number(wholeKB(up.bytes))
                            + QStringLiteral(" KB — ไฟล์อาจไม่ครบ แยกไว้ใน _suspect"));
    reply(Result::suspect);
}

void FTPStore::storeDirect(const Upload& up, const QString& safe, const std::function<void(Result)>& reply)
{
    const QString jobDir = m_destination().jobDir;
    const QString full = FTPInboxPlan::uniquePath(jobDir, FTPInboxPlan::stem(safe) + QStringLiteral(".jpg"),
                                                  [this](const QString& p) {
                                                      return fileExists(p) || m_reserved.contains(p);
                                                  });
    m_reserved.insert(full);
    const QString thumb = jobDir + QStringLiteral("/thumbs/") + QFileInfo(full).fileName();
    m_tally.addPending(1);
    remember(safe, up.bytes);
    m_heapQuiet.stop();
    m_resizes.start([this, up, safe, full, thumb, jobDir, reply] {
        const ResizeOutcome outcome = resize(up, safe, full, thumb, jobDir);
        QMetaObject::invokeMethod(
            this, [this, up, safe, full, outcome, reply] { resized(up, safe, full, outcome, reply); },
            Qt::QueuedConnection);
    });
}

FTPStore::ResizeOutcome FTPStore::resize(const Upload& up, const QString& safe, const QString& full,
                                         const QString& thumb, const QString& jobDir)
{
    const QByteArray digest = FTPReceivedLedger::digest(up.temp);
    if (m_ledger.has(jobDir, safe, digest)) {
        QFile::remove(up.temp);
        return ResizeOutcome::resent;
    }
    switch (FTPResize::make(up.temp, full, thumb)) {
    case FTPResize::Made::ok:
        m_ledger.add(jobDir, safe, digest);
        QFile::remove(up.temp);
        return ResizeOutcome::resized;
    case FTPResize::Made::noSpace:
        QFile::remove(up.temp);
        return ResizeOutcome::noSpace;
    case FTPResize::Made::undecodable:
    case FTPResize::Made::unwritten:
        break;
    }
    return moveInto(up.temp, jobDir + QStringLiteral("/_failed"), safe) ? ResizeOutcome::setAside
                                                                         : ResizeOutcome::kept;
}

void FTPStore::resized(const Upload& up, const QString& safe, const QString& full, ResizeOutcome outcome,
                       const std::function<void(Result)>& reply)
{
    m_reserved.remove(full);
    m_tally.addPending(-1);
    if (m_reserved.isEmpty())
        m_heapQuiet.start();
    switch (outcome) {
    case ResizeOutcome::resized:
        counted(safe, up.bytes, up.seconds, up.ip, up.local);
        emit received(full, FTPRoute::direct, up.ip);
        reply(Result::stored);
        return;
    case ResizeOutcome::setAside:
        m_problem.setForFile(QStringLiteral("ย่อรูป ") + safe
                                 + QStringLiteral(" ไม่ได้ (ไฟล์เสีย?) — เก็บต้นฉบับไว้ในโฟลเดอร์ _failed ของงาน"),
                             safe);
        if (!up.local)
            m_events.record(FTPEventKind::failed, up.ip, safe + QStringLiteral(" ย่อรูปไม่ได้ → เก็บไว้ใน _failed"));
        reply(Result::stored);
        return;
    case ResizeOutcome::resent:
        resent(up, safe, reply);
        return;
    case ResizeOutcome::noSpace:
        // The received file is gone to give the disk room; the camera keeps
        // the photo and sends it again.
        m_problem.diskError(safe);
        if (!up.local)
            m_events.record(FTPEventKind::failed, up.ip, safe + QStringLiteral(" เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
        reply(Result::noSpace);
        return;
    case ResizeOutcome::kept:
        // Neither resized nor set aside: the bytes stay in the temporary
        // file and the camera is asked to send again.
        storeFailed(up, safe);
        reply(Result::failed);
        return;
    }
}

// A decode takes tens of megabytes; the heap keeps them for the next
// photo. With no photo in sight they go back.
void FTPStore::burstOver()
{
    HeapMemory& heap = m_heap;
    m_resizes.start([&heap] { heap.release(); });
}

void FTPStore::counted(const QString& name, qint64 bytes, double seconds, const QString& ip, bool local)
{
    m_tally.received(name, seconds);
    m_problem.stored(name, local);
    if (local)
        return;
    m_events.record(FTPEventKind::upload, ip, uploadDetail(name, bytes, seconds));
    m_tally.cameraReceived(ip, bytes, seconds, name);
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
    m_resizes.start([inboxDir, outRoot, before] {
        QStringList dirs{inboxDir};
        for (const QString& job : QDir(outRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dirs.append(outRoot + QLatin1Char('/') + job);
        for (const QString& dir : dirs) {
            const QFileInfoList temps =
                QDir(dir).entryInfoList({QStringLiteral(".ftp-*.tmp")}, QDir::Files | QDir::Hidden);
            for (const QFileInfo& temp : temps)
                if (temp.lastModified() < before)
                    QFile::remove(temp.absoluteFilePath());
        }
    });
}

void FTPStore::recount()
{
    const Destination where = m_destination();
    if (where.route == FTPRoute::direct)
        return;
    m_inboxCount.ask(where.inboxDir);
}

void FTPStore::routeChanged(FTPRoute route)
{
    if (route == FTPRoute::direct) {
        // `pending` is the resizes in flight now, whatever a listing under way finds.
        m_inboxCount.forget();
        m_tally.setPending(m_reserved.size());
    } else {
        recount();
    }
}

QString FTPStore::uploadDetail(const QString& name, qint64 bytes, double seconds)
{
    const qint64 kbps = kbPerSecond(bytes, seconds);
    QString text = name + QStringLiteral(" · ") + QString::number(wholeKB(bytes)) + QStringLiteral(" KB · ")
        + QString::asprintf("%.1f", seconds) + QStringLiteral(" วิ · ") + QString::number(kbps)
        + QStringLiteral(" KB/วิ");
    if (bytes > 1'048'576 && kbps <= 299)
        text += QStringLiteral(" · Wi-Fi ช้า — ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium");
    return text;
}
