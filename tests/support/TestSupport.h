#pragma once

#include "core/AppPaths.h"

#include <QFuture>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

namespace testsupport {

// A temporary home folder with the application's whole layout under it.
class TempHome {
public:
    TempHome();
    const QString& path() const { return m_path; }
    const AppPaths& paths() const { return m_paths; }
    // Writes `bytes` to `relative` under the home folder, creating folders.
    QString write(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    AppPaths m_paths;
};

// Collects the Qt log messages written while it lives (any thread); one at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Whether a message containing `text` was logged.
    bool contains(const QString& text) const;
    // How many were.
    int count(const QString& text) const;
};

// Runs the Qt event loop until `done` is true or the time is up; returns `done()`.
// The limit only ends a wait that failed: a machine loaded to several times
// its cores (the whole suite beside other builds) is given room.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

// Runs the event loop for a while (only where a test must let queued work happen).
void processEvents(std::chrono::milliseconds span = std::chrono::milliseconds(0));

// Runs the event loop until the future is finished and gives its result; a
// future that does not finish in time stops the test process.
template <typename T>
T await(const QFuture<T>& future, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    if (!waitUntil([&future] { return future.isFinished(); }, limit) || future.isCanceled())
        qFatal("await: the future did not finish with a result");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Where the current test runs: in the test program as started, or again in
// a process of its own with the system's files it needs replaced.
//
// runAgainIsolated() starts this program again for the current test alone,
// in private user and mount namespaces (and a private network holding only a
// working loopback when `network`), with each (file, target) of `binds`
// mounted over its target and `env` added to the environment; it gives the
// exit code, or none when the system offers no such namespaces. In there,
// isolated() is true.
bool isolated();
std::optional<int> runAgainIsolated(const QList<QPair<QString, QString>>& binds, bool network,
                                    const QStringList& env = {});

} // namespace testsupport
