#pragma once

#include <QByteArray>
#include <QString>

// Files only the user may read (secrets kept on disk).
namespace PrivateFile {

// Replaces `path` as a whole in one atomic step with `bytes`. The new file is
// made with mode 0600 from its creation on (whatever the umask), beside the
// old one under a hidden name, and takes its place only once every byte is
// written and on disk. False on any failure; the old file is then unchanged.
bool replace(const QString& path, const QByteArray& bytes);

} // namespace PrivateFile
