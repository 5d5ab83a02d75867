#pragma once

#include "ui/window/StudioUI.h"
#include "web/TaskOwner.h"

#include <QObject>

class AppModel;
class QWidget;

// The studio actions the pages and banners share, bound to the live web
// runtime and its tools: log out after the question, send or copy the
// administrator report. Each starts its work and returns; the outcome shows
// through the runtime's published state. Main thread.
class StudioActions : public QObject {
    Q_OBJECT
public:
    // `dialogParent` gives the window the log-out question sits on.
    StudioActions(AppModel& model, std::function<QWidget*()> dialogParent, QObject* parent = nullptr);

    // Asks first; true when the user chose to log out (and the log-out started).
    bool logout();
    void sendReport();
    void copyReport();
    // A check started here is on its way; a second one is not started.
    bool preflightRunning() const { return m_preflightRunning; }
    void runPreflight();
    // The banner actions over these calls and the desktop.
    StudioUI banners();

signals:
    void preflightRunningChanged();

private:
    AppModel& m_model;
    bool m_preflightRunning = false;
    std::function<QWidget*()> m_dialogParent;
    TaskOwner m_tasks{this};
};
