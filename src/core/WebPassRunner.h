#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

// What one upload pass achieved.
struct WebPassSummary {
    int uploaded = 0; // photos sent by the pass
    QString error;    // empty when the pass had no error, else the text shown to the user

    bool operator==(const WebPassSummary&) const = default;
};

// The web side's own health answer.
struct WebHealth {
    std::optional<int> apiMs;           // response time of the back end
    bool apiOK = false;                 // the back end answered
    std::optional<QString> storageText; // the studio's storage use, ready to show
    std::optional<double> storageBytes;
    // The back end was asked at all: without a studio key nothing is asked,
    // and no answer is then no failure.
    bool asked = true;

    bool operator==(const WebHealth&) const = default;
};

// The seam between the auto-send controller and the web side. The controller
// decides when a pass runs; an implementation gates it and forwards it to the
// uploader. Every call is made on the main thread and every answer must be
// delivered on the main thread.
class WebPassRunner {
public:
    virtual ~WebPassRunner() = default;

    // Runs one pass over `roots` (existing watched folders, in list order) and
    // calls `done` exactly once with the summary. The controller starts no
    // other pass until `done` is called, unless the pass ignores a stop
    // request for a long time. `stop` is the controller's cooperative
    // cancellation; the summary is still expected after it.
    virtual void runPass(const QStringList& roots, int minAge, int transfers, bool full,
                         std::stop_token stop, std::function<void(WebPassSummary)> done) = 0;

    // Photos still waiting; answers at once (a cached value is fine).
    virtual int pendingCount() const = 0;

    // The web side's health; `done` is called exactly once.
    virtual void health(std::function<void(WebHealth)> done) = 0;

    // Minimum seconds between two unforced health reads.
    virtual double healthEvery() const { return 60; }
};
