/*
 * Builds the key entry step and redraws it from snapshots. Typing, Return and the button go out
 * through the actions, while text, enabled state, error and studio card come back in through
 * show(), so the widget makes no decision about the key itself. The entry panel and the card are
 * separate children with their own visibility. The one state kept between calls is m_errorShown,
 * which tells show() when the field's frame has to be restyled.
 */
#include "ui/onboarding/KeyStep.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/window/StudioStatusCard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

KeyStep::KeyStep(const OnboardingActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_panel(new QWidget)
    , m_field(new QLineEdit)
    , m_enter(new OvButton(QString(), QStringLiteral("เข้า"), true, false))
    , m_errorRow(new QWidget)
    , m_error((new TextLabel(13, QFont::Normal))->wrap())
    , m_card(new StudioStatusCard)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* panel = new QVBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* entry = new QHBoxLayout;
    m_field->setObjectName(QStringLiteral("studioKeyField"));
    m_field->setPlaceholderText(QStringLiteral("วางรหัส 24 ตัวที่ได้ทาง LINE"));
    entry->addWidget(m_field, 1);
    entry->addWidget(m_enter);
    panel->addLayout(entry);
    auto* errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    auto* errorIcon = new IconLabel(QStringLiteral("exclamationmark.circle.fill"), 14);
    errorIcon->setColor(Palette::red());
    m_error->setColor(Palette::red());
    errorLine->addWidget(errorIcon, 0, Qt::AlignTop);
    errorLine->addWidget(m_error, 1);
    panel->addWidget(m_errorRow);
    panel->addWidget((new TextLabel(12, QFont::Normal,
                                    QStringLiteral("พิมพ์ตัวใหญ่/เล็ก หรือมีขีด/เว้นวรรคปนมาได้ แอพจัดให้เอง · ไม่มีรหัส → ขอจากแอดมินทาง LINE")))
                         ->secondary()
                         ->wrap());
    column->addWidget(m_panel);

    column->addWidget(m_card);

    UIScale::shared().watch(this, [this, panel, entry](double s) {
        panel->setSpacing(qRound(8 * s));
        entry->setSpacing(qRound(10 * s));
        m_field->setFont(KitFont::sized(16, s, QFont::Normal, KitFont::Design::mono));
        m_field->setFixedHeight(qRound(40 * s));
        m_field->setTextMargins(qRound(12 * s), 0, qRound(12 * s), 0);
    });

    // The lambdas hold a reference to the caller's actions, not a copy, so that struct must
    // outlive this step's signals. textEdited fires for the user's edits but not for setText(), so
    // the draft written by show() does not loop back into setCodeDraft.
    connect(m_field, &QLineEdit::textEdited, this, [&actions](const QString& text) { actions.setCodeDraft(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [&actions] { actions.submit(); });
    connect(m_enter, &QAbstractButton::clicked, this, [&actions] { actions.submit(); });
}

void KeyStep::show(const OnboardingSnapshot& s)
{
    m_panel->setVisible(s.codePanel);
    // Writing the text moves the cursor to the end, so an unchanged draft is left alone; otherwise
    // a snapshot arriving while the user types mid-key would make the cursor jump.
    if (m_field->text() != s.codeDraft)
        m_field->setText(s.codeDraft);
    // A disabled field takes no key presses, so this also stops Return from submitting again while
    // a check is running.
    m_field->setEnabled(!s.busy);
    m_enter->setLabel(s.busy ? QStringLiteral("กำลังตรวจ…") : QStringLiteral("เข้า"));
    m_enter->setEnabled(s.submitEnabled);
    m_errorRow->setVisible(s.error.has_value());
    if (s.error)
        m_error->setTextIfChanged(*s.error);
    // Restyles when the error appears or goes, not on each snapshot. m_errorShown starts false, so
    // a first snapshot without an error shows no change; the empty style sheet test catches that
    // case and gives the field its first frame.
    if (m_errorShown != s.error.has_value() || m_field->styleSheet().isEmpty()) {
        m_errorShown = s.error.has_value();
        // The field sits in a well; its frame turns red while an error is shown.
        const Palette pal = Palette::of(this);
        const QColor border = m_errorShown ? Palette::alpha(Palette::red(), 0.6) : pal.hairline;
        m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 9px; }")
                                   .arg(pal.well.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    }
    m_card->setVisible(s.studio.has_value());
    if (s.studio)
        m_card->show(*s.studio);
}
