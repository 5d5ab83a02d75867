/*
 * Gives runtime tests a SyncEngine and a WebRuntime wired to fakes. A test first arranges the
 * settings, storage and fake studio, then calls make(), then drives the runtime with tick(),
 * pass() or direct calls. The results are read back from the studio's received requests, the
 * storage and the engine's log. The environments' lambdas capture the fixture and read its clocks
 * at each call, so assigning now or uptime takes effect at once.
 */
#pragma once

#include "FakeSleepLock.h"
#include "core/Links.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/UploaderConfig.h"
#include "web/WebAPI.h"
#include "web/WebRuntime.h"
#include "web/WebUploader.h"

#include "FakeStudio.h"
#include "MemoryWebKeyStorage.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

// A web runtime over a fake studio, a temporary home, an in-memory web
// storage holding the studio key, a fake keep-awake lock and clocks the test
// moves. The auto-send controller is real but its loop stays off; nothing
// waits for real time (the uploader's pauses end at once).
class WebRuntimeTest : public ::testing::Test {
protected:
    // Declared first because settings is built from its paths; members are destroyed in reverse,
    // so the folder outlives what uses it.
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    FakeStudio studio;
    MemoryWebKeyStorage storage;
    std::shared_ptr<FakeSleepLock> power = std::make_shared<FakeSleepLock>();
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0));
    double uptime = 1000;
    // Jobs that the runtime puts off are kept here and not run by the fixture, so a test decides
    // whether they happen.
    std::vector<std::function<void()>> laters;
    std::unique_ptr<SyncEngine> engine;
    std::unique_ptr<WebRuntime> runtime;

    WebRuntimeTest()
    {
        // Written before make(), so the engine and the runtime find these values when they are
        // built.
        settings.setValue(QStringLiteral("enabled"), false);
        settings.setValue(QStringLiteral("webURL"), studio.base().toString());
        storage.visibleOrigin = origin();
        storeKey(studio.studioKey);
        QDir().mkpath(home.paths().vorbelOut());
    }

    ~WebRuntimeTest() override
    {
        // The runtime holds a reference to the engine, so it has to go first.
        runtime.reset();
        engine.reset();
    }

    QString origin() const { return studio.base().toString(); }
    // Writes to the storage directly, past the runtime, which is not told of the change.
    void storeKey(const QString& key) { storage.storageByOrigin[origin()][StudioKeyStore::slot] = key; }
    void removeKey() { storage.storageByOrigin[origin()].remove(StudioKeyStore::slot); }

    SyncEngineEnv engineEnv()
    {
        SyncEngineEnv e;
        e.now = [this] { return now; };
        e.uptime = [this] { return uptime; };
        e.notify = [](const QString&, const QString&) {};
        e.probe = [](const QString&, std::function<void(std::optional<int>)> done) { done(5); };
        e.freeBytes = [](const QString&) { return std::optional<qint64>(1LL << 40); };
        e.watch = [](const QStringList&, SyncEngineEnv::OnFolderChange) { return std::make_shared<int>(0); };
        // Runs the job on the calling thread before returning, so its effects are there as soon as
        // the call ends.
        e.background = [](std::function<void()> job) { job(); };
        // Drops the job, unlike the runtime's later, which queues it in laters.
        e.later = [](int, std::function<void()>) {};
        return e;
    }

    WebRuntimeEnv env()
    {
        WebRuntimeEnv e(home.paths(), settings, storage);
        e.clock = [this] { return now; };
        e.apiBase = [this]() -> std::optional<QUrl> {
            // Asked anew at each call, so a changed web address is followed; without an engine or
            // a valid origin there is no base.
            const std::optional<QString> o = engine ? Links::origin(engine->webURL()) : std::nullopt;
            return o ? std::optional<QUrl>(QUrl(*o)) : std::nullopt;
        };
        e.version = VersionInfo(QStringLiteral("1.4.2"), QStringLiteral("1.4.2.1530"));
        e.power = power;
        e.captiveProbe = studio.captiveProbeUrl();
        e.hostName = QStringLiteral("Test Mac");
        e.platformUUID = [] { return std::optional<QString>(QStringLiteral("12345678-1234-1234-1234-123456789abc")); };
        e.uptime = [this] { return uptime; };
        e.later = [this](int, std::function<void()> job) { laters.push_back(std::move(job)); };
        e.adjustUploader = [](UploaderConfig& c) {
            c.wait = [](double) { return QtFuture::makeReadyFuture(); };
        };
        return e;
    }

    // The controller and the runtime, the runtime set as the controller's web side.
    void make(std::function<void(WebRuntimeEnv&)> adjust = {})
    {
        // The engine comes first because the runtime is built on it. A test that calls make()
        // again resets the runtime and then the engine beforehand, as replacing the engine alone
        // would leave the old runtime with a dead reference.
        engine = std::make_unique<SyncEngine>(home.paths(), settings, engineEnv());
        WebRuntimeEnv e = env();
        // Runs after the defaults are set, so a test can override any of them.
        if (adjust)
            adjust(e);
        runtime = std::make_unique<WebRuntime>(e, *engine, nullptr);
        engine->setWeb(runtime.get());
    }

    void tick() { testsupport::await(runtime->tick()); }

    int requests(const QString& method, const QString& pattern) const { return int(studio.received(method, pattern).size()); }

    // A small JPEG in a job folder of the output folder, old enough to send.
    QString photo(const QString& job, const QString& name)
    {
        const QString dir = home.paths().vorbelOut() + QLatin1Char('/') + job;
        QDir().mkpath(dir);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir + QLatin1Char('/') + name;
        image.save(path, "JPEG");
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        // Dated by the test's clock, and only after saving, since the write would set the real
        // time. ReadWrite opens the file without emptying it.
        f.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime);
        return path;
    }

    WebPassSummary pass(bool full = false)
    {
        std::optional<WebPassSummary> summary;
        // The summary arrives through the callback, so the wait below keeps events running until
        // it is set or 30 seconds pass; a timeout fails the test and returns an empty summary.
        runtime->runPass({home.paths().vorbelOut()}, 1, 2, full, {}, [&summary](WebPassSummary s) { summary = s; });
        testsupport::waitUntil([&summary] { return summary.has_value(); }, std::chrono::seconds(30));
        EXPECT_TRUE(summary.has_value());
        return summary.value_or(WebPassSummary{});
    }

    bool logged(const QString& text) const
    {
        for (const QString& line : engine->log()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
};
