/*
 * Shows the sending state as a dot with a caption, followed by indented detail lines. The
 * constructor creates every line once, and show() then picks which are visible: the web line
 * during set-up, the issue and storage lines after it. No state is kept between calls, so each
 * show() sets everything again.
 */
#include "ui/window/SideFooter.h"

#include "ui/kit/Dot.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SideFooter::SideFooter(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* stateRow = new QHBoxLayout;
    stateRow->setSpacing(6);
    m_dot = new Dot;
    m_state = (new TextLabel(UIText::caption))->weight(QFont::DemiBold)->wrap();
    stateRow->addWidget(m_dot);
    stateRow->addWidget(m_state, 1);
    column->addLayout(stateRow);
    m_web = (new TextLabel(UIText::caption2, QStringLiteral("ส่งผ่านเว็บ")))->secondary();
    column->addWidget(m_web);
    // The icon and text share one container, so a single setVisible() call hides both.
    m_issues = new QWidget;
    auto* issues = new QHBoxLayout(m_issues);
    issues->setSpacing(4);
    auto* warn = new IconLabel(QStringLiteral("exclamationmark.triangle"), 10);
    warn->setColor(Palette::orange());
    m_issuesText = (new TextLabel(UIText::caption2))->weight(QFont::DemiBold);
    m_issuesText->setColor(Palette::orange());
    issues->addWidget(warn);
    issues->addWidget(m_issuesText, 1);
    column->addWidget(m_issues);
    m_storage = (new TextLabel(UIText::caption2))->secondary()->wrap();
    column->addWidget(m_storage);
    // The indented lines start 14 points in.
    UIScale::shared().watch(this, [this](double s) {
        // The product is cut to whole pixels: a scale of 1.25 gives 17.5, so 17. The callback uses
        // m_web and m_issues, so it is registered after both exist.
        const int indent = static_cast<int>(14 * s);
        m_web->setContentsMargins(indent, 0, 0, 0);
        m_issues->layout()->setContentsMargins(indent, 0, 0, 0);
    });
    // The default state has setup set to true, so the block starts out as "not set up".
    show(State{});
}

// setup takes precedence: while it is true, running, issues and storage have no visible effect.
void SideFooter::show(const State& state)
{
    if (state.setup) {
        m_dot->setColor(Palette::orange());
        m_state->setTextIfChanged(QStringLiteral("ยังไม่ได้ตั้งค่า"));
    } else {
        m_dot->setColor(state.running ? Palette::green() : Palette::orange());
        m_state->setTextIfChanged(state.running ? QStringLiteral("กำลังส่งอัตโนมัติ") : QStringLiteral("ตัวส่งหยุดอยู่"));
    }
    m_web->setVisible(state.setup);
    // Zero issues hide the line, so the "0" text set below is not seen.
    m_issues->setVisible(!state.setup && state.issues >= 1);
    m_issuesText->setTextIfChanged(QString::number(state.issues) + QStringLiteral(" จุดต้องแก้"));
    m_storage->setVisible(!state.setup);
    m_storage->setTextIfChanged(state.storage.isEmpty() ? QStringLiteral("พื้นที่สตูดิโอ: กำลังตรวจ…")
                                                        : QStringLiteral("พื้นที่สตูดิโอ ") + state.storage);
}
