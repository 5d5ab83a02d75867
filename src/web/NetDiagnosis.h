#pragma once

#include "web/UploaderState.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

class TaskOwner;
class WebAPI;

// Tells a captive portal from a network that is down after a web call
// failed: the probe page of the web client is asked, and its answer is kept
// for a minute. Main thread; its waits go through the runtime's TaskOwner.
class NetDiagnosis {
public:
    NetDiagnosis(WebAPI& api, std::function<QDateTime()> clock, TaskOwner& tasks);

    // What the failure really is: captive, offline, or none when the open
    // internet answers (the web itself failed). Without a probe page the
    // failure stays `fallback`.
    QCoro::Task<std::optional<UploaderState>> classify(UploaderState fallback);
    // A new network: the kept answer no longer holds.
    void forget() { m_cache.reset(); }

private:
    struct Probe {
        QDateTime at;
        std::optional<bool> ok;
    };

    WebAPI& m_api;
    const std::function<QDateTime()> m_clock;
    TaskOwner& m_tasks;
    std::optional<Probe> m_cache;
};
