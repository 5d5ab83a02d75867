#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One change the file system reported.
struct FsEvent {
    QString path;        // the item that changed (a watched folder itself for its own deletion or move)
    bool isDir = false;  // the item is a folder
    bool rescan = false; // events were lost: anything below the watched folders may have changed

    bool operator==(const FsEvent&) const = default;
};

// Watches folder trees, every folder below the given ones included, and
// reports what changes in batches, on the thread it lives in. Setting up the
// watch may take a while after creation: ready() tells when the whole trees
// are watched.
class FileSystemWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isReady() const { return true; }
    // Reports at once the changes the system has already queued.
    virtual void flush() {}

signals:
    void changed(const QList<FsEvent>& batch);
    void ready();
};
