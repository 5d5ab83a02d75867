#include "platform/InotifyWatch.h"

#include <QDirIterator>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QtConcurrent>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWatch, "vorbel.watch")

namespace {

// Writes, creations, deletions and moves. Every write counts, not only the
// closing of a file: a program may write part of a photo, pause with the
// file open (or set its length first) and finish later, and what was seen
// of it before is out of date. The system merges writes that follow one
// another unread into one event.
constexpr uint32_t kMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Adds a watch on `folder`; the descriptor, or -1. Safe on any thread.
int watchFolder(int fd, const QString& folder, std::atomic<bool>& limitReported)
{
    const int wd = inotify_add_watch(fd, QFile::encodeName(folder).constData(), kMask);
    if (wd < 0 && errno == ENOSPC && !limitReported.exchange(true))
        qCWarning(lcWatch) << "file watching incomplete: the inotify watch limit (fs.inotify.max_user_watches) is reached";
    return wd;
}

} // namespace

// What a walk found: the folders it watched and the entries it saw.
struct InotifyWatch::Walk {
    QList<std::pair<int, QString>> watched;
    QList<FsEvent> found;
};

InotifyWatch::InotifyWatch(const QStringList& folders, QObject* parent)
    : FileSystemWatch(parent)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcWatch) << "file watching not available:" << std::strerror(errno);
        m_ready = true;
        return;
    }
    m_fd = std::shared_ptr<const int>(new int(fd), [](const int* p) {
        close(*p);
        delete p;
    });
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyWatch::readEvents);
    for (const QString& folder : folders) {
        // The top folder at once, so that nothing written there is missed.
        addWatch(folder);
        ++m_firstWalks;
        walk(folder, false);
    }
    if (m_firstWalks == 0)
        m_ready = true;
}

InotifyWatch::~InotifyWatch()
{
    m_stop->store(true);
    if (m_notifier)
        m_notifier->setEnabled(false);
}

bool InotifyWatch::addWatch(const QString& folder)
{
    const int wd = watchFolder(*m_fd, folder, *m_limitReported);
    if (wd < 0)
        return false;
    m_folders.insert(wd, folder);
    return true;
}

void InotifyWatch::walk(const QString& folder, bool report)
{
    ++m_walks;
    // Owned by the watch: its result is dropped when the watch goes first.
    auto* walking = new QFutureWatcher<Walk>(this);
    connect(walking, &QFutureWatcherBase::finished, this, [this, walking, report] {
        merge(walking->result(), report);
        walking->deleteLater();
    });
    walking->setFuture(QtConcurrent::run([fd = m_fd, stop = m_stop, limit = m_limitReported, folder, report] {
        Walk w;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext() && !stop->load()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const bool isDir = info.isDir() && !info.isSymLink();
            if (isDir) {
                const int wd = watchFolder(*fd, info.filePath(), *limit);
                if (wd >= 0)
                    w.watched.append({wd, info.filePath()});
            }
            if (report)
                w.found.append({info.filePath(), isDir, false});
        }
        return w;
    }));
}

void InotifyWatch::merge(const Walk& result, bool report)
{
    --m_walks;
    for (const auto& [wd, folder] : result.watched)
        m_folders.insert(wd, folder);
    QList<FsEvent> batch;
    if (report)
        batch = result.found;
    // Events that came from these folders before they were in the table.
    QList<Held> still;
    for (const Held& h : std::as_const(m_held)) {
        if (!take(h.wd, h.mask, h.name, batch))
            still.append(h);
    }
    m_held = m_walks > 0 ? still : QList<Held>();
    const bool nowReady = !report && --m_firstWalks == 0;
    m_ready = m_ready || nowReady;
    if (!batch.isEmpty())
        emit changed(batch);
    if (nowReady)
        emit ready();
}

bool InotifyWatch::take(int wd, uint32_t mask, const QString& name, QList<FsEvent>& batch)
{
    if (mask & (IN_Q_OVERFLOW | IN_UNMOUNT)) {
        batch.append({QString(), false, true});
        return true;
    }
    const QString folder = m_folders.value(wd);
    if (mask & IN_IGNORED) {
        m_folders.remove(wd);
        return true;
    }
    if (folder.isEmpty())
        return false;
    const bool self = mask & (IN_DELETE_SELF | IN_MOVE_SELF);
    const QString path = name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
    const bool isDir = self || (mask & IN_ISDIR);
    batch.append({path, isDir, false});
    if (isDir && !self && (mask & (IN_CREATE | IN_MOVED_TO))) {
        // Watched at once; what it already holds is found by a walk.
        if (addWatch(path))
            walk(path, true);
    }
    return true;
}

void InotifyWatch::flush()
{
    if (m_fd)
        readEvents();
}

void InotifyWatch::readEvents()
{
    QList<FsEvent> batch;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t n = read(*m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            const QString name = ev->len > 0 ? QFile::decodeName(ev->name) : QString();
            if (!take(ev->wd, ev->mask, name, batch) && m_walks > 0)
                m_held.append({ev->wd, ev->mask, name});
        }
    }
    if (!batch.isEmpty())
        emit changed(batch);
}
