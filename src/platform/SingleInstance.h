#pragma once

#include <QObject>

#include <functional>

// One running copy of the application in a desktop session. The first copy
// claims the session's name for the application; a later launch asks the
// running copy to show itself and ends. Main thread.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,       // this is the running copy now
        running,     // another copy holds the name
        unavailable, // no session to claim the name in: every launch runs
    };

    using QObject::QObject;

    virtual Claim claim() = 0;
    // Asks the running copy to bring its window forward; `done` learns
    // whether it answered.
    virtual void activateRunning(std::function<void(bool answered)> done) = 0;

signals:
    // A later launch asked this copy for its window.
    void activated();
};
