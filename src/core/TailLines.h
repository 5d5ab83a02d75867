#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The end of a file as lines: the log readers' way to look at the newest
// lines without reading a whole log.
struct FileTail {
    QStringList lines; // the non-empty lines, in file order
    bool fromStart = false; // the read began at the file's start

    bool operator==(const FileTail&) const = default;
};

// Reads the last `maxBytes` bytes of a file (decoded as UTF-8, invalid
// sequences replaced) and splits them at line feeds. When the read begins
// inside the file, the partial first line is dropped. None when the file
// cannot be opened or positioned. Any thread.
std::optional<FileTail> tailLines(const QString& path, quint64 maxBytes = 524288);
