#pragma once

#include "platform/FileSystemWatch.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <memory>

class QSocketNotifier;

// Recursive watching over inotify: a watch on every folder of the trees,
// added for new folders as they appear (with the entries they already hold
// reported, so nothing written before the watch was added is missed).
// Without inotify it reports nothing and logs "not available".
//
// The trees are walked off the main thread (a walk stats every entry, which
// takes a long time for a large output folder); the main thread only adds
// the folders a walk watched to its table. Events from folders a running
// walk has just watched are held until the walk's result arrives, so none is
// lost. ready() tells when the trees given at creation are all watched.
class InotifyWatch : public FileSystemWatch {
    Q_OBJECT
public:
    explicit InotifyWatch(const QStringList& folders, QObject* parent = nullptr);
    ~InotifyWatch() override;

    bool isReady() const override { return m_ready; }
    void flush() override;

private:
    struct Walk;
    struct Held {
        int wd = -1;
        uint32_t mask = 0;
        QString name;
    };

    // Watches the folders below `folder` off the main thread; with `report`
    // the entries found there are reported as changes.
    void walk(const QString& folder, bool report);
    void merge(const Walk& result, bool report);
    bool addWatch(const QString& folder);
    void readEvents();
    // Turns one event into batch entries; false when its folder is unknown.
    bool take(int wd, uint32_t mask, const QString& name, QList<FsEvent>& batch);

    std::shared_ptr<const int> m_fd; // closed when the last walk using it has ended
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QString> m_folders; // watch descriptor -> folder
    std::shared_ptr<std::atomic<bool>> m_limitReported = std::make_shared<std::atomic<bool>>(false);
    int m_walks = 0;               // walks running
    int m_firstWalks = 0;          // walks of the trees given at creation still running
    QList<Held> m_held;            // events of folders not yet in the table
    bool m_ready = false;
};
