#pragma once

#include "ui/window/PreflightPageSnapshot.h"

#include <QList>
#include <QWidget>

#include <functional>

class OvButton;
class PreflightLight;
class PreflightRow;
class QVBoxLayout;
class SendReportButton;
class TextLabel;
class HLine;

// The pre-event check page: the run button, the two readiness lights, the
// check's rows, the event-day reminders and the report button. Updates its
// widgets from each snapshot; acts only through its actions.
class PreflightPage : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> run;        // starts a check
        std::function<void()> sendReport; // sends the administrator report
    };

    explicit PreflightPage(Actions actions, QWidget* parent = nullptr);
    void show(const PreflightPageSnapshot& snapshot);

    // The four event-day reminders.
    static const QStringList& reminderLines();

private:
    Actions m_actions;
    PreflightPageSnapshot m_shown;
    bool m_first = true;
    double m_scale = 1;

    OvButton* m_run;
    PreflightLight* m_code;
    PreflightLight* m_lightroom;
    TextLabel* m_checkedAt;
    TextLabel* m_empty;
    QVBoxLayout* m_rows;
    QList<std::pair<HLine*, PreflightRow*>> m_rowWidgets;
    SendReportButton* m_report;
};
