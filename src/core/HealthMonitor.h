#pragma once

#include "core/AppPaths.h"
#include "core/Health.h"
#include "core/SyncEngineEnv.h"
#include "core/WebPassRunner.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

class SyncSettings;

// The health lights of sending: the plug-in (its log, and whether one can
// be at work at all), the output folder
// and its free space, the network and the web side. Local facts are read off
// the main thread; the web side is asked only after the network probe has
// ended. Every change emits changed().
class HealthMonitor : public QObject {
    Q_OBJECT
public:
    // Free space below which the output folder's disk counts as low.
    static constexpr qint64 diskLowBytes = 2147483648LL;

    HealthMonitor(AppPaths paths, const SyncSettings& settings, const SyncEngineEnv& env,
                  std::function<WebPassRunner*()> web, QObject* parent = nullptr);

    const Health& health() const { return m_health; }
    const QString& storageText() const { return m_storageText; }
    std::optional<double> storageBytes() const { return m_storageBytes; }
    std::optional<QDateTime> connBadSince() const { return m_connBadSince; }
    int connBadChecks() const { return m_connBadChecks; }
    std::optional<QDateTime> diskLowSince() const { return m_diskLowSince; }
    // The plug-in exports into a folder that no watched folder covers.
    bool pluginMismatch() const;

    // Re-reads the plug-in log and the output folder; a request during a
    // read asks for one more.
    void checkLocal();
    // Probes the gallery address, then asks the web side; unless `force`,
    // at most as often as the web side allows.
    void checkWeb(bool force);
    // The studio answered the web side after it had not: a web check now,
    // or right after the one under way (which may have asked too early).
    void webAnswered();

signals:
    void changed();

private:
    struct LocalFacts;

    void applyLocal(const LocalFacts& f);
    void applyWeb(const QDateTime& start, std::optional<int> netMs, const WebHealth& answer);

    const AppPaths m_paths;
    const SyncSettings& m_settings;
    const SyncEngineEnv& m_env;
    const std::function<WebPassRunner*()> m_web;

    Health m_health;
    QString m_storageText;
    std::optional<double> m_storageBytes;
    std::optional<QDateTime> m_connBadSince;
    int m_connBadChecks = 0;
    std::optional<QDateTime> m_diskLowSince;
    bool m_localChecking = false;
    bool m_localAgain = false;
    bool m_netChecking = false;
    bool m_webAgain = false;
    std::optional<QDateTime> m_lastNetCheck;
};
