#pragma once

// What the benchmarks of the whole application share: its environment over
// a temporary home, and waits that run the event loop.
#include "app/AppModelEnv.h"

class FakeStudio;

#include <QCoreApplication>
#include <QElapsedTimer>

namespace bench {

// The application's live environment over `paths` and `settings`, with the
// FTP server on free ports, the FTP password kept in memory, sleep locks
// that hold nothing and no desktop notifications.
AppModelEnv appEnv(const AppPaths& paths, SettingsStore& settings);
// The same, sending to `studio` with its key already stored (in a web
// storage held in memory) and with its captive-portal probe.
AppModelEnv studioAppEnv(const AppPaths& paths, SettingsStore& settings, const FakeStudio& studio);
// The network check of `env` asks the studio at `base` (the fake studio's
// probe page) instead of the internet.
void askStudioForNetwork(AppModelEnv& env, const QString& base);

// Before the application object: lets the web engine start as root (it
// refuses to with its sandbox on) and draws offscreen unless the platform
// is chosen from outside.
void prepareWebEngine();

// Runs the event loop until `done()`; false when `limitMs` pass first.
template <typename F>
bool spin(F done, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace bench
