/*
 * Keeps one health snapshot current from two independent checks. The local check gathers facts
 * about log, folder and disk through offMain and hands them to applyLocal(); the web check probes
 * the network, then asks the web side, and passes both answers to applyWeb(). Each has a flag that
 * bars overlapping runs and another that remembers that one more run is wanted.
 */
#include "core/HealthMonitor.h"

#include "core/ChangeTo.h"
#include "core/FolderKeys.h"
#include "core/PluginHealth.h"
#include "core/SyncSettings.h"
#include "core/TailLines.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

using State = Health::State;

// Carries the findings of the local check to applyLocal(), so that the work itself need not touch
// the monitor.
struct HealthMonitor::LocalFacts {
    QDateTime now;
    std::optional<QStringList> pluginLines; // none when the log cannot be read
    bool pluginPossible = true;
    bool hasFolder = false;                 // a folder is watched
    bool writable = false;                  // the first watched folder exists and may be written
    std::optional<qint64> free;
};

HealthMonitor::HealthMonitor(AppPaths paths, const SyncSettings& settings, const SyncEngineEnv& env,
                             std::function<WebPassRunner*()> web, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_settings(settings)
    , m_env(env)
    , m_web(std::move(web))
{
}

void HealthMonitor::checkLocal()
{
    if (m_localChecking) {
        // However many requests arrive during a run, they lead to one further run, started by
        // applyLocal().
        m_localAgain = true;
        return;
    }
    m_localChecking = true;
    const QStringList& folders = m_settings.folders();
    const QString folder = folders.isEmpty() ? QString() : folders.first();
    // The work captures copies and not `this`; only the second function, which applies the result,
    // uses the monitor.
    m_env.offMain(
        this,
        [paths = m_paths, folder, now = m_env.now(), freeBytes = m_env.freeBytes] {
            LocalFacts f;
            f.now = now;
            if (const auto tail = tailLines(paths.pluginLog(), PluginHealth::maxBytes))
                f.pluginLines = tail->lines;
            f.pluginPossible = PluginHealth::possible(paths);
            f.hasFolder = !folder.isEmpty();
            if (f.hasFolder) {
                const QFileInfo info(folder);
                f.writable = info.exists() && info.isWritable();
                if (f.writable)
                    f.free = freeBytes(folder);
            }
            return f;
        },
        [this](const LocalFacts& f) { applyLocal(f); });
}

void HealthMonitor::applyLocal(const LocalFacts& f)
{
    m_localChecking = false;
    // Starting from the current snapshot leaves the fields of the web check as they are.
    Health h = m_health;
    PluginHealth::apply(h, f.pluginLines, f.now);
    h.pluginPossible = f.pluginPossible;

    h.diskFree.reset();
    std::optional<QDateTime> lowSince = m_diskLowSince;
    if (f.hasFolder && f.writable) {
        h.diskFree = f.free;
        h.folder = State::ok;
        // The shift divides by 2^30 and drops the remainder: 1.5 GiB shows as 1 GB.
        h.folderText = QStringLiteral("เขียนได้ · ว่าง ") + QString::number(f.free.value_or(0) >> 30) + QStringLiteral(" GB");
        const bool low = f.free && *f.free < diskLowBytes;
        // The time of the first low reading is kept while space stays low. An unknown amount
        // counts as not low and clears it.
        if (low && !lowSince)
            lowSince = f.now;
        else if (!low)
            lowSince.reset();
    } else {
        if (f.hasFolder) {
            h.folder = State::bad;
            h.folderText = QStringLiteral("ไม่พบโฟลเดอร์");
        }
        lowSince.reset();
    }
    if (changeTo(m_diskLowSince, lowSince))
        emit changed();
    if (changeTo(m_health, h))
        emit changed();

    if (m_localAgain) {
        // Cleared before the call, so that the new run does not lead to another by itself.
        m_localAgain = false;
        checkLocal();
    }
}

void HealthMonitor::checkWeb(bool force)
{
    if (m_netChecking)
        return;
    WebPassRunner* web = m_web();
    if (!web)
        return;
    const QDateTime start = m_env.now();
    // The interval is in seconds and counts from the start of the last check: with 60 asked for
    // and 45,000 ms gone, 60 > 45 and the check is skipped.
    if (!force && m_lastNetCheck && web->healthEvery() > m_lastNetCheck->msecsTo(start) / 1000.0)
        return;
    m_netChecking = true;
    m_lastNetCheck = start;
    // The answers may come after the monitor is gone; the pointer is null by then and they are
    // dropped.
    QPointer<HealthMonitor> self(this);
    // The web side is asked only after the probe has ended.
    m_env.probe(m_settings.webURL(), [self, start](std::optional<int> netMs) {
        // The runner is fetched again, as it may have gone while the probe ran.
        WebPassRunner* web = self ? self->m_web() : nullptr;
        if (!web) {
            if (self) {
                // Without this reset, every later check would stop at the busy test.
                self->m_netChecking = false;
                self->m_webAgain = false;
            }
            return;
        }
        web->health([self, start, netMs](WebHealth answer) {
            if (self)
                self->applyWeb(start, netMs, answer);
        });
    });
}

void HealthMonitor::webAnswered()
{
    if (m_netChecking)
        m_webAgain = true;
    else
        checkWeb(true);
}

void HealthMonitor::applyWeb(const QDateTime& start, std::optional<int> netMs, const WebHealth& answer)
{
    m_netChecking = false;
    Health h = m_health;
    if (netMs) {
        h.net = State::ok;
        h.netText = QStringLiteral("ออนไลน์ · ") + QString::number(*netMs) + QStringLiteral(" ms");
    } else {
        h.net = State::bad;
        h.netText = QStringLiteral("ออฟไลน์");
    }
    h.netMs = netMs;
    if (!answer.asked) {
        // Not asked is unknown, not bad, so it does not add to the failure count below.
        h.cloud = State::unknown;
        h.cloudText = Health().cloudText;
        h.cloudMs.reset();
    } else if (answer.apiOK) {
        h.cloud = State::ok;
        h.cloudText = QStringLiteral("เว็บตอบ ") + (answer.apiMs ? QString::number(*answer.apiMs) + QStringLiteral(" ms") : QStringLiteral("แล้ว"));
        h.cloudMs = answer.apiMs;
    } else {
        h.cloud = State::bad;
        h.cloudText = QStringLiteral("เชื่อมต่อเว็บ Vorbel ไม่ได้");
        h.cloudMs.reset();
    }
    if (changeTo(m_health, h))
        emit changed();

    if (h.net == State::bad || h.cloud == State::bad) {
        // Keeps the start of the first failing check in a row, while the counter grows with each:
        // bad, bad, good gives 1, 2, 0.
        if (!m_connBadSince && changeTo(m_connBadSince, std::optional<QDateTime>(start)))
            emit changed();
        if (changeTo(m_connBadChecks, m_connBadChecks + 1))
            emit changed();
    } else {
        if (changeTo(m_connBadSince, std::optional<QDateTime>()))
            emit changed();
        if (changeTo(m_connBadChecks, 0))
            emit changed();
    }
    // An answer without storage text leaves the last known figures standing.
    if (answer.storageText && !answer.storageText->isEmpty()) {
        if (changeTo(m_storageText, *answer.storageText))
            emit changed();
        if (changeTo(m_storageBytes, answer.storageBytes))
            emit changed();
    }
    // The flag is cleared as it is read, and the forced check ignores the interval.
    if (std::exchange(m_webAgain, false))
        checkWeb(true);
}

bool HealthMonitor::pluginMismatch() const
{
    if (m_health.pluginOut.trimmed().isEmpty())
        return false;
    const QString key = FolderKeys::pathKey(m_health.pluginOut);
    for (const QString& f : m_settings.folders()) {
        const QString k = FolderKeys::pathKey(f);
        // A watched folder covers the plug-in's output when it is the same or above it: "/out"
        // covers "/out/day1", but not the other way round.
        if (k == key || FolderKeys::isInside(key, k))
            return false;
    }
    return true;
}
