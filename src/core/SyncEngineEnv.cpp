/*
 * Fills each callback except `probe` with its real implementation: clocks, notifications, free
 * space, folder watching, the thread pool and timers. `probe` must be set before a web check runs,
 * because calling an empty std::function throws.
 */
#include "core/SyncEngineEnv.h"

#include "core/DiskSpace.h"
#include "core/FolderWatcher.h"
#include "core/Notifier.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

SyncEngineEnv SyncEngineEnv::live()
{
    SyncEngineEnv e;
    e.now = [] { return QDateTime::currentDateTime(); };
    e.uptime = [] { return Shell::uptime(); };
    e.notify = [](const QString& title, const QString& body) { Notifier::post(title, body, std::nullopt); };
    e.freeBytes = DiskSpace::freeBytes;
    e.watch = [](const QStringList& paths, OnFolderChange onChange) -> std::shared_ptr<void> {
        return std::make_shared<FolderWatcher>(paths, std::move(onChange));
    };
    e.background = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
    // Never early: a fresh photo's pass is timed to the millisecond it is old enough.
    e.later = [](int ms, std::function<void()> job) {
        // A coarse Qt timer may fire up to 5% early, hence PreciseTimer; the application object as
        // context runs the job in that object's thread.
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(job));
    };
    return e;
}
