/*
 * Lays out the first-run card and spreads each snapshot over its parts. The page owns the actions,
 * and the three steps are built around a reference to that one member. Each step widget is wrapped
 * in a StepRow, which draws the badge, title and detail and opens or closes the step. On show()
 * the rows get their state and the steps their content from the same snapshot, so the two agree.
 */
#include "ui/onboarding/OnboardingPage.h"

#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/kit/UIScale.h"
#include "ui/onboarding/AgreementStep.h"
#include "ui/onboarding/KeyStep.h"
#include "ui/onboarding/PluginStep.h"
#include "ui/onboarding/StepRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// m_actions is declared before the step pointers and so is initialised first. The steps must be
// given the member, not the parameter: they keep a reference, and the parameter has been moved
// from and ends with the constructor.
OnboardingPage::OnboardingPage(OnboardingActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_agreement(new AgreementStep(m_actions))
    , m_plugin(new PluginStep(m_actions))
    , m_key(new KeyStep(m_actions))
    , m_start(new OvButton(QString(), QStringLiteral("เริ่มใช้งาน"), true, false))
{
    setObjectName(QStringLiteral("onboarding"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PageScroll;
    outer->addWidget(scroll);
    QVBoxLayout* page = scroll->column();

    auto* card = new Card;
    // Its steps wrap by width (the studio card's rows stack when narrow), so
    // it is not held to its size hint, which a layout takes as the most a
    // Maximum card may have: the stretch under it keeps it no taller than its
    // height for its width.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QVBoxLayout* body = card->body();
    body->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget((new TextLabel(24, QFont::DemiBold, QStringLiteral("ตั้งค่าครั้งแรก")))->wrap());
    m_subtitle = (new TextLabel(14, QFont::Normal))->secondary()->wrap();
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    header->addWidget(new TextSizeControl, 0, Qt::AlignTop);
    body->addLayout(header);

    m_rows[0] = new StepRow(1, QStringLiteral("อ่านและยอมรับข้อตกลง"), m_agreement);
    m_rows[1] = new StepRow(2, QString(), m_plugin); // its title follows the build (plug-in or folders only)
    m_rows[2] = new StepRow(3, QStringLiteral("ใส่รหัสเชิญจากแอดมิน"), m_key);
    for (int n = 1; n <= 3; ++n) {
        body->addWidget(m_rows[n - 1]);
        // Steps count from 1 and the array from 0, so m_rows[1] asks for goTo(2). n is captured by
        // value because the loop variable is gone by the time the link is pressed.
        m_rows[n - 1]->onLookAgain = [this, n] { m_actions.goTo(n); };
    }
    auto* line = new HLine;
    body->addWidget(line);
    auto* closing = new QHBoxLayout;
    closing->addWidget(
        (new TextLabel(12, QFont::Normal, QStringLiteral("ส่งผ่านเว็บ · ตั้งค่าเพิ่มเติมได้ที่หน้า ตั้งค่า")))->secondary()->wrap(), 1);
    closing->addWidget(m_start);
    body->addLayout(closing);

    // The card has the only stretch factor and takes the width first, up to its maximum; the side
    // stretches share what is left. With 952 px available at scale 1 it stops at 760 and the other
    // 192 are split between the sides, which centres it.
    auto* centre = new QHBoxLayout;
    centre->addStretch(0);
    centre->addWidget(card, 1);
    centre->addStretch(0);
    page->addLayout(centre);
    page->addStretch(1);

    // The layouts are locals of the constructor, so their pointers are captured by value;
    // capturing by reference would leave them dangling at the next scale change.
    UIScale::shared().watch(this, [=](double s) {
        const int pad = qRound(28 * s);
        body->setContentsMargins(pad, pad, pad, pad);
        card->setMaximumWidth(qRound(760 * s));
        page->setContentsMargins(qRound(24 * s), pad, qRound(24 * s), pad);
        titles->setSpacing(qRound(4 * s));
        header->setSpacing(qRound(8 * s));
        header->setContentsMargins(0, 0, 0, qRound(18 * s));
        line->setContentsMargins(0, 0, 0, 0);
        closing->setContentsMargins(0, qRound(14 * s), 0, 0);
        body->setStretch(body->indexOf(line), 0);
    });
    connect(m_start, &QAbstractButton::clicked, this, [this] { m_actions.start(); });
}

void OnboardingPage::show(const OnboardingSnapshot& s)
{
    m_rows[0]->show(s.rows[0], s.agreementDetail, s.lookAgain[0], s.agreementOpen);
    m_subtitle->setTextIfChanged(s.subtitle);
    m_rows[1]->setTitle(s.pluginTitle);
    m_rows[1]->show(s.rows[1], s.pluginDetail, s.lookAgain[1], s.pluginOpen);
    // The row opens for either part of KeyStep: the entry panel or the studio's card. Testing
    // codePanel alone would hide the card once the panel closes.
    m_rows[2]->show(s.rows[2], QStringLiteral("รหัสที่ได้ทาง LINE · ใส่ครั้งเดียว เครื่องนี้จะจำไว้"), s.lookAgain[2],
                    s.codePanel || s.studio.has_value());
    m_agreement->show(s);
    m_plugin->show(s);
    m_key->show(s);
    m_start->setEnabled(s.startEnabled);
}
