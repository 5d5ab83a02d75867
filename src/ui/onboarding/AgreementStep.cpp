/*
 * Watches for the end marker to come into view, reports it once, and leaves unlocking the accept
 * button to the next snapshot. Scrolling, a new scroll range, a new scale and showing the step all
 * lead to checkEnd(), which measures the marker through endInView() and calls the scrolledToEnd
 * action. show() then enables the button from the snapshot's flag, not from the scroll position.
 */
#include "ui/onboarding/AgreementStep.h"

#include "tools/Agreement.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The actions are kept by reference, so the caller's object must outlive this step.
AgreementStep::AgreementStep(const OnboardingActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_box(new QScrollArea)
    , m_status((new TextLabel(12, QFont::Normal))->secondary()->wrap())
    , m_terms(new LinkButton(QStringLiteral("อ่านฉบับเต็มบนเว็บ"), UIText::caption))
    , m_accept(new OvButton(QStringLiteral("checkmark"), QStringLiteral("ยอมรับ"), true, true))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* text = new QWidget;
    text->setObjectName(QStringLiteral("agreementText"));
    auto* texts = new QVBoxLayout(text);
    texts->addWidget((new TextLabel(14, QFont::DemiBold, Agreement::title()))->wrap());
    texts->addWidget((new TextLabel(12, QFont::Normal, Agreement::effective()))->secondary()->wrap());
    texts->addWidget((new TextLabel(13, QFont::Normal, Agreement::intro()))->wrap());
    for (const QString& paragraph : Agreement::paragraphs())
        texts->addWidget((new TextLabel(13, QFont::Normal, paragraph))->wrap());
    auto* end = (new TextLabel(12, QFont::Normal, QStringLiteral("— จบข้อตกลง —")))->secondary();
    end->setAlignment(Qt::AlignHCenter);
    m_end = end;
    // The marker has to stay the last widget in the text, because endInView() takes its bottom
    // edge for the end of the agreement.
    texts->addWidget(end);
    m_box->setWidget(text);
    m_box->setWidgetResizable(true);
    m_box->setFrameShape(QFrame::NoFrame);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setAutoFillBackground(true);
    m_box->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches background filling on for its widget, so switching it off
    // must come after that call.
    text->setAutoFillBackground(false);
    column->addWidget(m_box);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_terms);
    bottom->addWidget(m_accept);
    column->addLayout(bottom);

    // All sizes follow the factor: at 1.5 the box is 390 high and the padding is 21.
    UIScale::shared().watch(this, [this, column, texts, bottom](double s) {
        column->setSpacing(qRound(10 * s));
        texts->setSpacing(qRound(8 * s));
        const int pad = qRound(14 * s);
        texts->setContentsMargins(pad, pad, pad, pad);
        bottom->setSpacing(qRound(12 * s));
        m_box->setFixedHeight(qRound(260 * s));
        // The new sizes take effect only when the layout has run, so the check waits for the event
        // loop.
        QTimer::singleShot(0, this, &AgreementStep::checkEnd);
    });
    QPalette well = m_box->palette();
    well.setColor(QPalette::Window, Palette::of(this).well);
    m_box->setPalette(well);

    connect(m_box->verticalScrollBar(), &QScrollBar::valueChanged, this, &AgreementStep::checkEnd);
    // Text that fits without scrolling never changes the bar's value, so a change of range must
    // trigger the check too.
    connect(m_box->verticalScrollBar(), &QScrollBar::rangeChanged, this, &AgreementStep::checkEnd);
    connect(m_terms, &QAbstractButton::clicked, this, [this] {
        if (m_termsURL)
            m_actions.openURL(*m_termsURL);
    });
    connect(m_accept, &QAbstractButton::clicked, this, [this] { m_actions.accept(); });
}

void AgreementStep::show(const OnboardingSnapshot& snapshot)
{
    // Taking the flag from the snapshot also re-arms the report: after a snapshot with false,
    // reaching the end is reported again.
    m_reported = snapshot.scrolledToEnd;
    m_status->setTextIfChanged(snapshot.scrolledToEnd ? QStringLiteral("อ่านจบแล้ว")
                                                      : QStringLiteral("เลื่อนอ่านให้จบก่อน ปุ่ม ยอมรับ ถึงจะกดได้"));
    m_termsURL = snapshot.termsURL;
    m_terms->setVisible(snapshot.termsURL.has_value());
    if (snapshot.termsURL)
        m_terms->setToolTip(snapshot.termsURL->toString());
    m_accept->setEnabled(snapshot.scrolledToEnd);
    if (!snapshot.scrolledToEnd)
        QTimer::singleShot(0, this, &AgreementStep::checkEnd);
}

// Maps the marker's bottom edge into viewport coordinates and allows 2 × the factor of slack for
// rounding. With a viewport 260 high at factor 1, a bottom edge at 262 counts as in view and one
// at 263 does not.
bool AgreementStep::endInView() const
{
    const int bottom = m_end->mapTo(m_box->viewport(), QPoint(0, m_end->height())).y();
    return bottom <= m_box->viewport()->height() + qRound(2 * UIScale::shared().factor());
}

void AgreementStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each opening starts at the top.
    m_box->verticalScrollBar()->setValue(0);
    // Setting the bar to 0 emits nothing if it is there already, so the check is queued
    // explicitly.
    QTimer::singleShot(0, this, &AgreementStep::checkEnd);
}

void AgreementStep::checkEnd()
{
    // While the step is hidden nobody can have read the text, so nothing is reported even if the
    // marker would fit.
    if (m_reported || !isVisible() || !endInView())
        return;
    // Set before the action runs, so a check triggered from within it does not report a second
    // time.
    m_reported = true;
    m_actions.scrolledToEnd();
}
