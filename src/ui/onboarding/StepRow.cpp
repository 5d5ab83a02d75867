/*
 * Draws the frame shared by the numbered steps around a content widget built by the caller. The
 * row takes that widget into its layout and opens or closes it, but leaves filling it to the step.
 * show() sets the whole state on each call, so nothing carries over from the previous one; the
 * title is changed separately through setTitle().
 */
#include "ui/onboarding/StepRow.h"

#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The round badge in front of a row: a green tick once done, the accent
// number of the current row, a grey number while pending.
StepBadge::Style badgeStyle(OnboardingSnapshot::Row row)
{
    // The returned function keeps the row state by value but looks up the palette when it is
    // called, from the widget it is given, so the colours fit that widget at that time.
    return [row](const QWidget* on) {
        using Row = OnboardingSnapshot::Row;
        const Palette pal = Palette::of(on);
        if (row == Row::done)
            return StepBadge::Look{Palette::alpha(Palette::green(), 0.18), Palette::green(), QStringLiteral("checkmark"), 13};
        if (row == Row::current)
            return StepBadge::Look{pal.accent, Qt::white, QString(), 14};
        return StepBadge::Look{pal.button, pal.secondary, QString(), 14};
    };
}

} // namespace

StepRow::StepRow(int number, const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_badge(new StepBadge(number, 30, badgeStyle(OnboardingSnapshot::Row::pending)))
    , m_title((new TextLabel(16, QFont::DemiBold, title))->wrap())
    , m_again(new LinkButton(QStringLiteral("ดูอีกครั้ง"), UIText::caption))
    , m_detail((new TextLabel(13, QFont::Normal))->secondary()->wrap())
    , m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_again, 0, Qt::AlignTop);
    body->addLayout(titleLine);
    body->addWidget(m_detail);
    body->addWidget(m_content);
    // Until this call body belongs to no widget; joining the outer layout is what makes the title
    // line, detail and content children of this row.
    row->addLayout(body, 1);
    UIScale::shared().watch(this, [row, body, this](double s) {
        row->setSpacing(qRound(14 * s));
        body->setSpacing(qRound(4 * s));
        setContentsMargins(0, 0, 0, qRound(18 * s));
        m_content->setContentsMargins(0, qRound(6 * s), 0, 0);
    });
    // onLookAgain is read at the moment of the click, so a handler assigned after construction
    // takes effect. It must stay callable, as an empty std::function would throw here.
    connect(m_again, &QAbstractButton::clicked, this, [this] { onLookAgain(); });
}

// This hides QWidget::show(), so plain visibility of a row goes through setVisible(). An empty
// detail hides its label, which also frees the spacing it would take.
void StepRow::show(OnboardingSnapshot::Row row, const QString& detail, bool lookAgain, bool contentOpen)
{
    m_badge->setStyle(badgeStyle(row));
    m_title->setSecondary(row == OnboardingSnapshot::Row::pending);
    m_again->setVisible(lookAgain);
    m_detail->setTextIfChanged(detail);
    m_detail->setVisible(!detail.isEmpty());
    m_content->setVisible(contentOpen);
}

void StepRow::setTitle(const QString& title)
{
    m_title->setTextIfChanged(title);
}
