#include "platform/InotifyWatch.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWatch, "vorbel.watch")

namespace {

// Writes, creations, deletions and moves; plain modifications are left out
// (a finished write reports IN_CLOSE_WRITE), which spares a wake-up per block.
constexpr uint32_t kMask = IN_CREATE | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

InotifyWatch::InotifyWatch(const QStringList& folders, QObject* parent)
    : FileSystemWatch(parent)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcWatch) << "file watching not available:" << std::strerror(errno);
        return;
    }
    for (const QString& folder : folders)
        addTree(folder, nullptr);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyWatch::readEvents);
}

InotifyWatch::~InotifyWatch()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_fd >= 0)
        close(m_fd);
}

void InotifyWatch::addTree(const QString& folder, QList<FsEvent>* found)
{
    addWatch(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const bool isDir = info.isDir() && !info.isSymLink();
        if (isDir)
            addWatch(info.filePath());
        if (found)
            found->append({info.filePath(), isDir, false});
    }
}

void InotifyWatch::addWatch(const QString& folder)
{
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kMask);
    if (wd >= 0) {
        m_folders.insert(wd, folder);
        return;
    }
    if (errno == ENOSPC && !m_limitReported) {
        m_limitReported = true;
        qCWarning(lcWatch) << "file watching incomplete: the inotify watch limit (fs.inotify.max_user_watches) is reached";
    }
}

void InotifyWatch::readEvents()
{
    QList<FsEvent> batch;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & (IN_Q_OVERFLOW | IN_UNMOUNT)) {
                batch.append({QString(), false, true});
                continue;
            }
            const QString folder = m_folders.value(ev->wd);
            if (ev->mask & IN_IGNORED) {
                m_folders.remove(ev->wd);
                continue;
            }
            if (folder.isEmpty())
                continue;
            const bool self = ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF);
            const QString path = ev->len > 0 ? folder + QLatin1Char('/') + QFile::decodeName(ev->name) : folder;
            const bool isDir = self || (ev->mask & IN_ISDIR);
            batch.append({path, isDir, false});
            if (isDir && !self && (ev->mask & (IN_CREATE | IN_MOVED_TO)))
                addTree(path, &batch);
        }
    }
    if (!batch.isEmpty())
        emit changed(batch);
}
