#include "ftp/FTPLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>

namespace {

constexpr qint64 kRotateAbove = 1'000'000;

// One thread: lines reach the file in the order of the calls. The pool is
// destroyed at exit after the queued lines are written.
QThreadPool& writer()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("vorbel.ftp.log"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

void append(const QString& path, const QByteArray& line)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    if (info.exists() && info.size() > kRotateAbove) {
        const QString old = path + QStringLiteral(".1");
        QFile::remove(old);
        QFile::rename(path, old);
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line);
}

} // namespace

namespace FTPLog {

QString clean(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void line(const QString& path, const QStringList& fields, const QDateTime& now)
{
    QStringList parts{QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    for (const QString& f : fields)
        parts.append(clean(f));
    const QByteArray bytes = (parts.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8();
    writer().start([path, bytes] { append(path, bytes); });
}

void flush()
{
    writer().waitForDone();
}

} // namespace FTPLog
