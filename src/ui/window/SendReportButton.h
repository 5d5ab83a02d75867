#pragma once

#include "tools/ReportSendState.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class OvButton;
class TextLabel;

// The button that sends the administrator report, with the last sending's
// state beside it. Disabled while a report is on its way.
class SendReportButton : public QWidget {
    Q_OBJECT
public:
    explicit SendReportButton(std::function<void()> send, QWidget* parent = nullptr);

    void show(const ReportSendState& state);
    // The help text names the plug-in's version only in a build that carries one.
    void setPluginCarried(bool carried);

    // The status line and its colour; none while idle. Sending is drawn in
    // the secondary colour, given here as none.
    static std::optional<std::pair<QString, std::optional<QColor>>> statusText(const ReportSendState& state);

private:
    std::function<void()> m_send;
    OvButton* m_button;
    TextLabel* m_status;
};
