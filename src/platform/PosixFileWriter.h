#pragma once

#include "platform/FileWriter.h"

// FileWriter through the system calls, so that a write that stops half-way
// (the disk filled up during it) is told apart from one that completed.
class PosixFileWriter final : public FileWriter {
public:
    static PosixFileWriter& shared();
    // Writes all `size` bytes to the descriptor, going on after an
    // interrupted or short write; 0, or the errno of the write that failed.
    static int writeAll(int fd, const char* data, qsizetype size);

    int write(const QString& path, const QByteArray& bytes) override;
    int append(const QString& path, const QByteArray& bytes) override;
    int rename(const QString& from, const QString& to) override;
    int remove(const QString& path) override;
    int makeDir(const QString& path) override;
};
