#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Checks that an address answers over the network. The request goes through
// the application's own HTTP client, so a name lookup that never ends holds
// neither the answer, which comes at the probe's bound, nor the quit, which
// leaves the lookup behind. Main thread.
class NetProbe : public QObject {
    Q_OBJECT
public:
    explicit NetProbe(QObject* parent = nullptr);

    // Sends a HEAD request to `url` (http or https) and calls `done` on this
    // object's thread with the milliseconds to the first HTTP response,
    // whatever its status, or none on an invalid address, an error or after
    // `timeoutMs`. Probes still running when this object goes are dropped
    // without an answer.
    void head(const QString& url, int timeoutMs, std::function<void(std::optional<int> ms)> done);
};
