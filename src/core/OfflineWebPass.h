#pragma once

#include "core/WebPassRunner.h"

#include <QObject>

// The web side used until one that uploads is attached: every pass sends
// nothing and ends without error, nothing is pending, and the back end never
// answers.
class OfflineWebPass : public QObject, public WebPassRunner {
    Q_OBJECT
public:
    explicit OfflineWebPass(QObject* parent = nullptr);

    void runPass(const QStringList& roots, int minAge, int transfers, bool full,
                 std::stop_token stop, std::function<void(WebPassSummary)> done) override;
    int pendingCount() const override;
    void health(std::function<void(WebHealth)> done) override;
};
