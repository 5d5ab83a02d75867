#pragma once

#include "platform/FileSystemWatch.h"

#include <QHash>
#include <QStringList>

class QSocketNotifier;

// Recursive watching over inotify: a watch on every folder of the trees,
// added for new folders as they appear (with the entries they already hold
// reported, so nothing written before the watch was added is missed).
// Without inotify it reports nothing and logs "not available".
class InotifyWatch : public FileSystemWatch {
    Q_OBJECT
public:
    explicit InotifyWatch(const QStringList& folders, QObject* parent = nullptr);
    ~InotifyWatch() override;

private:
    void addTree(const QString& folder, QList<FsEvent>* found);
    void addWatch(const QString& folder);
    void readEvents();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QString> m_folders; // watch descriptor -> folder
    bool m_limitReported = false;
};
