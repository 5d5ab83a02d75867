// The health lights of SyncEngine: the plug-in, the output folder, the
// network and the web side.
#include "core/SyncEngine.h"

#include "core/PluginHealth.h"
#include "core/TailLines.h"

#include <QFileInfo>

using State = Health::State;

// Result of one background check, built off the main thread and handed over whole, so the worker
// never writes to the engine's members.
struct SyncEngine::LocalFacts {
    QDateTime now;
    std::optional<QStringList> pluginLines; // none when the log cannot be read
    bool hasFolder = false;                 // a folder is watched
    bool writable = false;                  // the first watched folder exists and may be written
    std::optional<qint64> free;
};

void SyncEngine::checkHealth(bool force)
{
    checkLocalHealth();
    checkWebHealth(force);
}

// Gathers the facts in a background job, one at a time. A call made meanwhile only sets
// m_localAgain, so several such calls lead to a single repeat.
void SyncEngine::checkLocalHealth()
{
    if (m_localChecking) {
        m_localAgain = true;
        return;
    }
    m_localChecking = true;
    const QString folder = m_folders.isEmpty() ? QString() : m_folders.first();
    // Captured by value before the job starts, because the engine's members may change while it
    // runs. The returned lambda is the part that gets the engine.
    offMain([log = pluginLog(), folder, now = m_env.now(), freeBytes = m_env.freeBytes] {
        LocalFacts f;
        f.now = now;
        if (const auto tail = tailLines(log, PluginHealth::maxBytes))
            f.pluginLines = tail->lines;
        f.hasFolder = !folder.isEmpty();
        if (f.hasFolder) {
            const QFileInfo info(folder);
            f.writable = info.exists() && info.isWritable();
            if (f.writable)
                f.free = freeBytes(folder);
        }
        return [f = std::move(f)](SyncEngine& e) { e.applyLocalHealth(f); };
    });
}

// Starts from the current m_health rather than a copy taken before the job, so a web result
// published in between is kept.
void SyncEngine::applyLocalHealth(LocalFacts f)
{
    m_localChecking = false;
    Health h = m_health;
    PluginHealth::apply(h, f.pluginLines, f.now);

    h.diskFree.reset();
    std::optional<QDateTime> lowSince = m_diskLowSince;
    if (f.hasFolder && f.writable) {
        h.diskFree = f.free;
        h.folder = State::ok;
        // Shifting by 30 divides by 2^30 and rounds down: 5,905,580,032 bytes (5.5 x 2^30) shows
        // as 5. Unknown free space shows as 0.
        h.folderText = QStringLiteral("เขียนได้ · ว่าง ") + QString::number(f.free.value_or(0) >> 30) + QStringLiteral(" GB");
        // Unknown free space does not count as low, so it also ends a low period. While space
        // stays low, the first time is kept.
        const bool low = f.free && *f.free < diskLowBytes;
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
    publish(m_diskLowSince, lowSince);
    publish(m_health, h);

    // Comes last, with m_localChecking already cleared; otherwise the repeated call would only set
    // the flag again.
    if (m_localAgain) {
        m_localAgain = false;
        checkLocalHealth();
    }
}

// Probes the network, then asks the web side. A call during a running check is dropped, not
// queued, even when forced.
void SyncEngine::checkWebHealth(bool force)
{
    if (m_netChecking)
        return;
    WebPassRunner* web = this->web();
    if (!web)
        return;
    const QDateTime start = m_env.now();
    // With healthEvery() at 60, a check begun 45 s ago blocks this one, while one begun exactly 60
    // s ago does not. The first check has no earlier time and passes.
    if (!force && m_lastNetCheck && web->healthEvery() > m_lastNetCheck->msecsTo(start) / 1000.0)
        return;
    m_netChecking = true;
    m_lastNetCheck = start;
    QPointer<SyncEngine> self(this);
    // The web side is asked only after the probe has ended.
    m_env.probe(m_webURL, [self, start](std::optional<int> netMs) {
        // The engine or its web runner may have gone while the probe ran. If only the runner is
        // gone, the flag must be cleared here or no later check could start.
        WebPassRunner* web = self ? self->web() : nullptr;
        if (!web) {
            if (self)
                self->m_netChecking = false;
            return;
        }
        web->health([self, start, netMs](WebHealth answer) {
            if (self)
                self->applyWebHealth(start, netMs, answer);
        });
    });
}

void SyncEngine::applyWebHealth(const QDateTime& start, std::optional<int> netMs, const WebHealth& answer)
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
    if (answer.apiOK) {
        h.cloud = State::ok;
        h.cloudText = QStringLiteral("เว็บตอบ ") + (answer.apiMs ? QString::number(*answer.apiMs) + QStringLiteral(" ms") : QStringLiteral("แล้ว"));
        h.cloudMs = answer.apiMs;
    } else {
        h.cloud = State::bad;
        h.cloudText = QStringLiteral("เชื่อมต่อเว็บ Vorbel ไม่ได้");
        h.cloudMs.reset();
    }
    publish(m_health, h);

    if (h.net == State::bad || h.cloud == State::bad) {
        // The outage is dated from the start of its first failed check; later failures only raise
        // the count, and one check with both lights good resets both.
        if (!m_connBadSince)
            publish(m_connBadSince, std::optional<QDateTime>(start));
        publish(m_connBadChecks, m_connBadChecks + 1);
    } else {
        publish(m_connBadSince, std::optional<QDateTime>());
        publish(m_connBadChecks, 0);
    }
    // A missing or empty storage text leaves the last known figures in place.
    if (answer.storageText && !answer.storageText->isEmpty()) {
        publish(m_storageText, *answer.storageText);
        publish(m_storageBytes, answer.storageBytes);
    }
}
