#pragma once

#include "platform/FileSystemWatch.h"

// A change watch the test drives: it reports the batches the test hands it
// and is ready when the test says so.
class FakeFileSystemWatch : public FileSystemWatch {
public:
    bool ready = true;
    int flushes = 0;

    bool isReady() const override { return ready; }
    void flush() override { ++flushes; }
    void report(QList<FsEvent> batch) { emit changed(batch); }
};
