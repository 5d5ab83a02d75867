/*
 * Draws a send button and a status line from one ReportSendState given to show(). A click only
 * calls the callback; the button is disabled once the owner passes in the sending state, and
 * enabled again by any other state. The wording and colour of the line come from statusText(),
 * which needs no widget.
 */
#include "ui/window/SendReportButton.h"

#include "core/ThaiTime.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>

#include <cmath>

namespace {

const QString kSending = QStringLiteral("กำลังส่ง…");

} // namespace

SendReportButton::SendReportButton(std::function<void()> send, QWidget* parent)
    : QWidget(parent)
    , m_send(std::move(send))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new OvButton(QStringLiteral("paperplane"), QStringLiteral("ส่งรายงานให้แอดมิน"), false, true);
    // Starts with the longer help text; the owner corrects it with a later call when the build has
    // no plug-in.
    setPluginCarried(true);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_send)
            m_send();
    });
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    m_status = (new TextLabel(12, QFont::Normal))->wrap();
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    // Keeps the button at the leading edge while there is no status line.
    row->addStretch(0);
    UIScale::shared().watch(this, [row](double s) { row->setSpacing(static_cast<int>(std::round(10 * s))); });
    // Idle has no status text, so the line starts hidden.
    show(ReportSendState::idle());
}

void SendReportButton::setPluginCarried(bool carried)
{
    m_button->setToolTip(QStringLiteral("ส่งบันทึกล่าสุด ~200 บรรทัด + รุ่นแอพ/") + (carried ? QStringLiteral("ปลั๊กอิน/") : QString())
                         + QStringLiteral("ระบบ ให้แอดมินช่วยดู · ไม่มีรหัสหรือรหัสผ่านในรายงาน · มีชื่อโฟลเดอร์งานและชื่อเครื่อง"));
}

void SendReportButton::show(const ReportSendState& state)
{
    // Sent and failed both leave the button enabled, so a report can be sent again.
    const bool busy = state.kind == ReportSendState::Kind::sending;
    m_button->setLabel(busy ? kSending : QStringLiteral("ส่งรายงานให้แอดมิน"));
    m_button->setEnabled(!busy);
    const auto status = statusText(state);
    m_status->setVisible(status.has_value());
    // When idle, the label is hidden and keeps its old text.
    if (status) {
        m_status->setTextIfChanged(status->first);
        m_status->setColor(status->second);
        m_status->setSecondary(!status->second);
    }
}

// The two optionals mean different things: an empty outer one hides the line, an empty inner one
// draws it in the secondary colour.
std::optional<std::pair<QString, std::optional<QColor>>> SendReportButton::statusText(const ReportSendState& state)
{
    switch (state.kind) {
    case ReportSendState::Kind::idle: return std::nullopt;
    case ReportSendState::Kind::sending: return std::pair(kSending, std::optional<QColor>());
    case ReportSendState::Kind::sent:
        return std::pair(QStringLiteral("ส่งรายงานให้แอดมินแล้ว ") + hhmm(state.at), std::optional(Palette::green()));
    case ReportSendState::Kind::failed:
        // A failure without a message of its own gets a general text, so the line is not blank.
        return std::pair(state.message.isEmpty() ? QStringLiteral("ส่งรายงานไม่สำเร็จ ลองใหม่") : state.message,
                         std::optional(Palette::orange()));
    }
    return std::nullopt;
}
