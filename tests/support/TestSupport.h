#pragma once

#include "core/AppPaths.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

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

// Runs the Qt event loop until `done` is true or the time is up; returns `done()`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs the event loop for a while (only where a test must let queued work happen).
void processEvents(std::chrono::milliseconds span = std::chrono::milliseconds(0));

} // namespace testsupport
