#pragma once

#include "core/ChangeWindow.h"
#include "platform/FileSystemWatch.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// Tells the auto-send loop, without polling, that something changed in its
// output folders: one callback on the main thread 0.5 s after the last
// relevant change, so a burst of files causes a single call, and at most
// 0.8 s after the first change of a stream, so that photos arriving one
// after another are reported while they come. The callback gets the times
// of the changes (monotonic seconds): a photo's pass can be planned for when
// it is old enough. Ignores what the application and the system write there
// themselves (thumbnail folders, temporary files, underscore folders,
// .DS_Store, safe-save copies).
//
// The folder list is fixed at creation; folders that do not exist then are
// never watched. Destroying the watcher stops it; no callback runs after.
class FolderWatcher {
public:
    using WatchFactory = std::function<std::unique_ptr<FileSystemWatch>(const QStringList& folders)>;
    // The times of the relevant changes since the last call, oldest first.
    using OnChange = std::function<void(const QList<double>& changedAt)>;

    static constexpr double settleSeconds = 0.5;
    static constexpr double maxWaitSeconds = 0.8;
    // Changes closer than this to the one before are reported as one.
    static constexpr double gapSeconds = 0.1;

    // `makeWatch` replaces the system's watcher and `clock` the monotonic
    // clock (tests); by default inotify and the system's uptime.
    FolderWatcher(const QStringList& paths, OnChange onChange, WatchFactory makeWatch = {},
                  std::function<double()> clock = {});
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
    OnChange m_onChange;
    std::function<double()> m_clock;
    ChangeWindow m_window{settleSeconds, maxWaitSeconds, gapSeconds};
    QTimer m_debounce;
    std::unique_ptr<FileSystemWatch> m_watch; // last: destroyed first
};
