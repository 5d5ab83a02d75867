/*
 * Gives the engine tests surroundings in which clocks, probes and delayed jobs move only when the
 * test says so. env() hands the engine callbacks that read the fixture's fields or append to its
 * lists; a test triggers something, looks at what was recorded and then calls a stored callback to
 * go on. FakeWebPassing does the same for passes, storing the completion callback until finish()
 * calls it. Settings, files and holdJobs that matter at creation must be in place before make().
 */
#pragma once

#include "TestSupport.h"
#include "core/OfflineWebPass.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

// A web side whose passes and health answers the test finishes by hand.
class FakeWebPassing : public QObject, public WebPassRunner {
public:
    struct Pass {
        QStringList roots;
        int minAge = 0;
        int transfers = 0;
        bool full = false;
        std::stop_token stop;
        std::function<void(WebPassSummary)> done;
    };

    void runPass(const QStringList& roots, int minAge, int transfers, bool full, std::stop_token stop,
                 std::function<void(WebPassSummary)> done) override
    {
        // The stop token is kept with the pass, so a test can see whether the engine asked this
        // very pass to stop.
        passes.push_back({roots, minAge, transfers, full, stop, std::move(done)});
    }
    int pendingCount() const override { return pending; }
    void health(std::function<void(WebHealth)> done) override { healthCalls.push_back(std::move(done)); }

    // Ends pass `i` with the given figures.
    void finish(size_t i, int uploaded = 0, const QString& error = QString())
    {
        passes.at(i).done(WebPassSummary{uploaded, error});
    }

    std::vector<Pass> passes;
    std::vector<std::function<void(WebHealth)>> healthCalls;
    int pending = 0;
};

// A controller over a temporary home, a temporary settings file and an
// environment the test drives: clocks, probes, watcher, background jobs and
// delayed jobs all wait for the test.
class SyncEngineTest : public ::testing::Test {
protected:
    struct Note {
        QString title;
        QString body;
        bool operator==(const Note&) const = default;
    };
    struct Probe {
        QString url;
        std::function<void(std::optional<int>)> done;
    };
    struct Later {
        int ms = 0;
        std::function<void()> job;
    };

    SyncEngineTest()
        : settings(home.paths().settingsFile())
    {
        now = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
    }

    SyncEngineEnv env()
    {
        // The callbacks capture the fixture itself, so an engine built from them must not outlive
        // it.
        SyncEngineEnv e;
        e.now = [this] { return now; };
        e.uptime = [this] { return uptime; };
        e.notify = [this](const QString& t, const QString& b) { notes.push_back({t, b}); };
        e.probe = [this](const QString& url, std::function<void(std::optional<int>)> done) { probes.push_back({url, std::move(done)}); };
        e.freeBytes = [this](const QString&) { return free; };
        e.watch = [this](const QStringList& paths, SyncEngineEnv::OnFolderChange onChange) {
            watchedPaths = paths;
            watcherCallback = std::move(onChange);
            // The fixture keeps only a weak pointer to the handle. Once the engine lets go of its
            // watcher the pointer expires, which is how tests see that watching has ended.
            auto handle = std::make_shared<int>(0);
            watcherHandle = handle;
            return std::shared_ptr<void>(handle);
        };
        e.background = [this](std::function<void()> job) {
            // Jobs run at once on the calling thread unless holdJobs is set; then they queue up so
            // a test can look at the state in between.
            if (holdJobs)
                jobs.push_back(std::move(job));
            else
                job();
        };
        e.later = [this](int ms, std::function<void()> job) { laters.push_back({ms, std::move(job)}); };
        return e;
    }

    // A controller with auto-send off unless `enabled` says otherwise.
    std::unique_ptr<SyncEngine> make(bool enabled = false)
    {
        // A value already stored wins over the argument. That covers a test's own setting as well
        // as the one left by an earlier make() in the same test.
        if (!settings.contains(QStringLiteral("enabled")))
            settings.setValue(QStringLiteral("enabled"), enabled);
        auto e = std::make_unique<SyncEngine>(home.paths(), settings, env());
        settle();
        return e;
    }

    // Lets queued results of background jobs reach the controller.
    static void settle()
    {
        // Handling one event may queue another, hence more than one round.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Runs the held background jobs (and those they cause) to the end.
    void runJobs()
    {
        while (!jobs.empty()) {
            // The job leaves the queue before it runs, since it may add new ones, and settle()
            // lets its result cause further jobs before the queue is checked again.
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
            settle();
        }
    }

    QString stamp(const char* text) const
    {
        // Uses the current `now`, so a line logged before the clock was moved no longer matches.
        return QLocale::c().toString(now, QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + QString::fromUtf8(text);
    }

    testsupport::TempHome home;
    SettingsStore settings;
    QDateTime now;
    // Seconds, moved independently of `now`: pass timeouts and photo ages follow this clock, dates
    // and log stamps the other.
    double uptime = 1000;
    // 100 GiB, plenty, so that tests not concerned with disk space see no low-disk state.
    std::optional<qint64> free = qint64(100) << 30;
    std::vector<Note> notes;
    std::vector<Probe> probes;
    QStringList watchedPaths;
    SyncEngineEnv::OnFolderChange watcherCallback;
    std::weak_ptr<int> watcherHandle;
    bool holdJobs = false;
    std::deque<std::function<void()>> jobs;
    std::vector<Later> laters;
};
