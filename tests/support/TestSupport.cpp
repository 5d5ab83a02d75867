#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <algorithm>

namespace testsupport {

TempHome::TempHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/vorbel-home-XXXXXX"))
    , m_path(QDir(m_dir.path()).canonicalPath())
    , m_paths(AppPaths::underHome(m_path))
{
}

QString TempHome::write(const QString& relative, const QByteArray& bytes) const
{
    const QString full = m_path + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return full;
}

namespace {

QMutex logLock;
QStringList logged;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker guard(&logLock);
        logged.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker guard(&logLock);
    logged.clear();
    previousHandler = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
    QMutexLocker guard(&logLock);
    logged.clear();
}

bool LogCapture::contains(const QString& text) const
{
    QMutexLocker guard(&logLock);
    return std::any_of(logged.begin(), logged.end(), [&](const QString& m) { return m.contains(text); });
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void processEvents(std::chrono::milliseconds span)
{
    QDeadlineTimer deadline(span);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (!deadline.hasExpired());
}

} // namespace testsupport
