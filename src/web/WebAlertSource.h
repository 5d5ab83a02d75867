#pragma once

#include "web/WebAlertInputs.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class FTPServer;
class SyncEngine;
class WebRuntime;

// The web runtime's report to the alert centre, and the whole minutes of
// Lightroom's silence that the notices and the status post show. Reads the
// runtime's published snapshot and studio record, the controller's health,
// the FTP receiver (held weakly) and the latest tether burst; main thread.
class WebAlertSource {
public:
    // Everything the report is made of, copied from the live models.
    struct State {
        UploaderSnapshot snapshot;
        std::optional<StudioInfo> studio;
        Health health;
        std::optional<SilenceFTP> ftp; // none when the receiver is gone
        std::optional<TetherBurst> tether;
        std::optional<QDateTime> dismissedAt; // the silence notice was dismissed
        bool otherInstance = false;           // another copy holds the uploader
    };
    struct SilentMinutes {
        int minutes = 0;
        bool tether = false;
        bool operator==(const SilentMinutes&) const = default;
    };

    WebAlertSource(const WebRuntime& runtime, const SyncEngine& engine, FTPServer* ftp, StopWording wording);

    // When the user last dismissed the silence notice; none without one.
    std::function<std::optional<QDateTime>()> dismissedAt;

    WebAlertInputs alertInputs() const;
    std::optional<SilentMinutes> pluginSilentMinutes(const QDateTime& now) const;
    State state() const;

    // `clock` is read for every date the report sets itself.
    static WebAlertInputs inputs(const State& s, const std::function<QDateTime()>& clock, const StopWording& wording);
    static std::optional<SilentMinutes> silentMinutes(const State& s, const QDateTime& now);
    static std::optional<SilenceFTP> silenceFTP(const FTPServer* ftp);

private:
    const WebRuntime& m_runtime;
    const SyncEngine& m_engine;
    QPointer<FTPServer> m_ftp;
    const StopWording m_wording;
};
