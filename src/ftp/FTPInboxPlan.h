#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Folder and file-name rules of received files.
namespace FTPInboxPlan {

// The name a received file is stored under: only the last path component
// ("\" counts as "/"), control and format characters removed, blanks trimmed;
// an empty name or one starting with "." becomes "IMG_<seconds>.jpg" while
// the file arrives (it is stored under contentName).
// Never leaves the destination folder; applying it twice changes nothing.
QString safeName(const QString& name, qint64 nowSecs = QDateTime::currentSecsSinceEpoch());
// True when a camera's name leaves no name of its own (safeName gives it the
// stand-in above): the file is named after its content.
bool namedByContent(const QString& name);
// The name of such a file from the SHA-256 of its bytes: "IMG_" + the first
// 16 hexadecimal digits + ".jpg", the same each time the camera sends it.
QString contentName(const QByteArray& digest);

// The folder name of a job ("FTP" when the name is unusable).
QString jobFolder(const QString& job);

// `dir` + "/" + `name`, or the first of "stem-2.ext", "stem-3.ext", ... that
// `exists` rejects.
QString uniquePath(const QString& dir, const QString& name, const std::function<bool(const QString&)>& exists);

// Lower-cased text after the last "." of the name ("" when there is none).
QString extension(const QString& name);
// The name without its extension and the dot before it.
QString stem(const QString& name);

bool isImage(const QString& name); // jpg jpeg heic heif hif png
bool isRaw(const QString& name);   // nef nrw dng raf cr3 arw
bool isJPEG(const QString& name);  // jpg jpeg

// The files of `dir` that `name` would have been stored under ("name",
// "stem-2.ext", ... up to the first free one) whose size is `bytes`.
QStringList namesakesOfSize(const QString& dir, const QString& name, qint64 bytes);
// True when both files can be read and hold the same bytes.
bool sameBytes(const QString& a, const QString& b);

// Starts with FF D8 and has FF D9 somewhere in its last 4,096 bytes.
bool looksCompleteJPEG(const QString& path);

} // namespace FTPInboxPlan
