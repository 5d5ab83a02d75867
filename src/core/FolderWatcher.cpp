/*
 * Turns batches of file events into debounced callbacks. A batch with at least one relevant event
 * is noted in the change window as a single change at the time it is handled; the window's due
 * time restarts the single-shot timer, and its timeout empties the window into the callback.
 */
#include "core/FolderWatcher.h"

#include "platform/InotifyWatch.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The name of a file being saved in place ("photo.jpg.sb-" + 15 characters)
// is the name of the file it replaces.
QString savedName(const QString& name)
{
    const qsizetype at = name.lastIndexOf(QLatin1String(".sb-"));
    // The 4 skips ".sb-" itself: "a.jpg.sb-" with 15 characters after it gives "a.jpg", and any
    // other length leaves the name alone.
    if (at >= 0 && name.size() - (at + 4) == 15)
        return name.left(at);
    return name;
}

QString relativeTo(const QString& path, const QStringList& roots)
{
    for (const QString& root : roots) {
        if (root == QLatin1String("/") && path.startsWith(QLatin1Char('/')))
            return path.mid(1);
        if (path == root)
            return QString();
        // Equality was ruled out above, so the path is longer than the root and the index is in
        // range.
        if (path.startsWith(root) && path.at(root.size()) == QLatin1Char('/'))
            return path.mid(root.size() + 1);
    }
    return path;
}

} // namespace

FolderWatcher::FolderWatcher(const QStringList& paths, OnChange onChange, WatchFactory makeWatch,
                             std::function<double()> clock)
    : m_onChange(std::move(onChange))
    , m_clock(clock ? std::move(clock) : std::function<double()>(&Shell::uptime))
{
    QStringList existing;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        const QString standard = QDir::cleanPath(path);
        existing.append(standard);
        // Events may name a folder in either form, so both become roots; when they are equal, one
        // is added.
        for (const QString& root : {standard, realPath(standard)}) {
            if (!m_roots.contains(root))
                m_roots.append(root);
        }
    }
    // With roots "/a/_b" and "/a", "/a/_b/c.jpg" must be measured from "/a/_b"; from "/a" the
    // underscore in the watched folder's own name would rule it out.
    std::stable_sort(m_roots.begin(), m_roots.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });

    m_debounce.setSingleShot(true);
    m_debounce.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_debounce, &QTimer::timeout, &m_debounce, [this] { m_onChange(m_window.take()); });

    if (existing.isEmpty())
        return;
    m_watch = makeWatch ? makeWatch(existing) : std::make_unique<InotifyWatch>(existing);
    QObject::connect(m_watch.get(), &FileSystemWatch::changed, m_watch.get(), [this](const QList<FsEvent>& batch) { onEvents(batch); });
}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::onEvents(const QList<FsEvent>& batch)
{
    const bool relevant = std::any_of(batch.begin(), batch.end(),
        [this](const FsEvent& e) { return e.rescan || matters(e.path, m_roots, e.isDir); });
    if (!relevant)
        return;
    const double now = m_clock();
    const double due = m_window.note(now);
    // Restarting replaces the earlier deadline. Changes at 10.0 and 10.4 s give min(10.9, 10.8),
    // so the timer runs 400 ms; a deadline already past gives 0.
    m_debounce.start(std::max(0, int(std::lround((due - now) * 1000))));
}

bool FolderWatcher::matters(const QString& path, const QStringList& roots, bool isDir)
{
    const QStringList parts = relativeTo(path, roots).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true; // a watched folder itself changed
    const QString name = savedName(parts.last());
    if (name == QLatin1String(".DS_Store") || name.endsWith(QLatin1String(".tmp")))
        return false;
    if (parts.contains(QLatin1String("thumbs")))
        return false;
    // A file's own name may begin with "_"; a folder's may not.
    const qsizetype folders = isDir ? parts.size() : parts.size() - 1;
    for (qsizetype i = 0; i < folders; ++i) {
        if (parts[i].startsWith(QLatin1Char('_')))
            return false;
    }
    return true;
}

QString FolderWatcher::realPath(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}
