#pragma once

#include "TestSupport.h"

#include "FakeSleepLock.h"
#include "MemoryCredentialStore.h"
#include "ScriptedFileWriter.h"

#include "ftp/FTPEventLog.h"
#include "ftp/FTPProblem.h"
#include "ftp/FTPServer.h"
#include "ftp/FTPTally.h"
#include "platform/SettingsStore.h"

#include <QFile>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>

// A TCP port on this machine (not one of the real FTP ports) that no other
// program is given while this process lives; nothing listens on it until a
// server of this process does.
quint16 freePort();

// An FTP server for one test: a temporary home, settings and credential
// store, free ports, a fixed interface list and a counting sleep lock.
struct ServerRig {
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    MemoryCredentialStore credentials;
    QList<NetInterfaces::Entry> interfaces{
        {QStringLiteral("wlan0"), QStringLiteral("192.168.1.20"), true, true, true, false}};
    FakeSleepLock power;
    FTPServerEnv env;
    std::unique_ptr<FTPServer> server;

    ServerRig();
    FTPServer& make();
    // Makes the server, switches it on and waits until every port listens.
    FTPServer& running();
    quint16 ftpPort() const { return env.ports.first(); }
    // Lines of the FTP log written so far.
    QStringList logLines() const;
};

// The parts of a server that most others report to, for testing one part
// alone: the event log in a temporary home, written through a disk the test
// watches, the problem text, the day's tally, and a clock the test sets.
struct PartsRig {
    testsupport::TempHome home;
    QDateTime clock = QDateTime::currentDateTime();
    std::function<QDateTime()> now = [this] { return clock; };
    ScriptedFileWriter disk;
    FTPEventLog events{home.paths().logs() + QStringLiteral("/ftp.log"), now, disk};
    FTPProblem problem;
    FTPTally tally{now, FTPDayFigures(events.path(), disk)};

    // Writes the lines still queued, while `disk` is there.
    ~PartsRig();

    // Lines of the FTP log written so far.
    QStringList logLines() const;
};

// Runs `work` on a worker thread while the main thread's event loop serves
// the server; returns its result.
template <typename F>
auto onWorker(F work) -> decltype(work())
{
    auto future = std::async(std::launch::async, std::move(work));
    testsupport::waitUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                           std::chrono::seconds(60));
    return future.get();
}

// Background jobs held until the test runs them, oldest first.
struct HeldJobs {
    std::deque<std::function<void()>> jobs;

    std::function<void(std::function<void()>)> start()
    {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    // Runs the oldest job here, then lets what it handed back reach the main thread.
    void runNext()
    {
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        job();
        testsupport::processEvents();
    }
};

QByteArray readFile(const QString& path);

// Eight characters of the password alphabet.
bool isPasswordText(const QString& p);
// The FTP password the store keeps.
QString storedPassword(const MemoryCredentialStore& store);

// The texts of the log lines of one kind.
QStringList linesOfKind(const QStringList& lines, const QString& kind);
