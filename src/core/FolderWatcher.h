#pragma once

#include "platform/FileSystemWatch.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// Tells the auto-send loop, without polling, that something changed in its
// output folders: one callback on the main thread 0.8 s after the last
// relevant change, so a burst of files causes a single call. Ignores what the
// application and the system write there themselves (thumbnail folders,
// temporary files, underscore folders, .DS_Store, safe-save copies).
//
// The folder list is fixed at creation; folders that do not exist then are
// never watched. Destroying the watcher stops it; no callback runs after.
class FolderWatcher {
public:
    using WatchFactory = std::function<std::unique_ptr<FileSystemWatch>(const QStringList& folders)>;

    // `makeWatch` replaces the system's watcher (tests); by default inotify.
    FolderWatcher(const QStringList& paths, std::function<void()> onChange, WatchFactory makeWatch = {});
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Whether a changed path is relevant, judged relative to the first root
    // (longest first) it equals or lies under.
    static bool matters(const QString& path, const QStringList& roots, bool isDir);
    // The path with symbolic links and relative parts resolved; unchanged when that fails.
    static QString realPath(const QString& path);

    // The roots `matters` is given: each watched folder as written and resolved, longest first.
    const QStringList& roots() const { return m_roots; }
    // Whether a callback is scheduled.
    bool pending() const { return m_debounce.isActive(); }
    // Whether every folder below the watched ones is watched yet (the
    // trees are walked off the main thread).
    bool ready() const { return !m_watch || m_watch->isReady(); }

private:
    void onEvents(const QList<FsEvent>& batch);

    QStringList m_roots;
    std::function<void()> m_onChange;
    QTimer m_debounce;
    std::unique_ptr<FileSystemWatch> m_watch; // last: destroyed first
};
