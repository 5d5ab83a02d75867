/*
 * Arranges one set of fold blocks in two ways, by the stage of the snapshot. The widgets are made
 * once; show() picks the blocks and their order, then fills the folds that are open. Which folds
 * are open lives in the page state, not here: a tap toggles a key there, and the rows take the new
 * state when show() next runs. The history links likewise only set a flag in that state.
 */
#include "ui/ftppage/FTPBelow.h"

#include "cameras/FTPPageState.h"
#include "ui/ftppage/FTPActivityCard.h"
#include "ui/ftppage/FTPAdvanced.h"
#include "ui/ftppage/FTPFoldRow.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPhoneBody.h"
#include "ui/ftppage/FTPStepsList.h"
#include "ui/ftppage/FTPTicks.h"
#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The names of the folds in the page state's open set. The tap handlers and show() must use the
// same key, or a fold would toggle without opening.
const QString kSteps = QStringLiteral("steps");
const QString kAdvanced = QStringLiteral("adv");
const QString kPhone = QStringLiteral("phone");

} // namespace

// Stacks a rule, the fold row and, if given, a second rule with the body. Without a body, bodyRule
// and body stay null, so code for the activity block must not touch them.
FTPBelow::Block FTPBelow::block(FTPFoldRow* row, QWidget* body)
{
    Block b;
    b.box = new QWidget;
    auto* column = new QVBoxLayout(b.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    b.rule = new HLine;
    column->addWidget(b.rule);
    column->addWidget(row);
    if (body) {
        b.bodyRule = new HLine;
        b.body = body;
        column->addWidget(b.bodyRule);
        column->addWidget(body);
    }
    return b;
}

FTPBelow::FTPBelow(const FTPPageActions& actions, FTPPageState& state, const QString& home, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_activityCard = new FTPActivityCard;
    m_activityCard->onHistory = [this] { m_state.setHistory(true); };
    m_card = new Card(nullptr, Card::Look::overview, 0);
    m_cardBox = new QVBoxLayout;
    m_cardBox->setSpacing(0);
    m_card->body()->addLayout(m_cardBox);
    // Side by side, the spare width is shared 13 to 10: of 1150, about 650 go to the activity card
    // and 500 to the other.
    m_row->addWidget(m_activityCard, 13, Qt::AlignTop);
    m_row->addWidget(m_card, 10, Qt::AlignTop);

    m_activityRow = new FTPFoldRow(QStringLiteral("clock"), QStringLiteral("ความเคลื่อนไหว"));
    auto* links = new QWidget;
    auto* linksRow = new QHBoxLayout(links);
    linksRow->setContentsMargins(0, 0, 0, 0);
    m_historyLink = new FTPLink(QStringLiteral("ประวัติทั้งหมด"), QString(), false);
    connect(m_historyLink, &QAbstractButton::clicked, this, [this] { m_state.setHistory(true); });
    m_logLink = new FTPLink(QStringLiteral("เปิดไฟล์ log"), QStringLiteral("doc.text"), false);
    // Captures a copy of the one action, so the link does not depend on the constructor's
    // reference staying valid.
    connect(m_logLink, &QAbstractButton::clicked, this, [open = actions.openLog] { open(); });
    linksRow->addWidget(m_historyLink);
    linksRow->addWidget(m_logLink);
    UIScale::shared().watch(links, [linksRow](double s) { linksRow->setSpacing(int(16 * s)); });
    m_activityRow->addTrailing(links);
    m_activityBlock = block(m_activityRow, nullptr);

    m_stepsRow = new FTPFoldRow(QStringLiteral("checklist"), QStringLiteral("ตั้งกล้องครั้งแรก"));
    m_ticks = new FTPTicks;
    m_stepsRow->addTrailing(m_ticks);
    m_stepsRow->onTap = [this] { m_state.toggle(kSteps); };
    m_steps = new FTPStepsList(actions);
    m_stepsBlock = block(m_stepsRow, m_steps);

    m_advRow = new FTPFoldRow(QStringLiteral("slider.horizontal.3"), QStringLiteral("ตั้งค่าขั้นสูง"));
    m_advRow->onTap = [this] { m_state.toggle(kAdvanced); };
    m_adv = new FTPAdvanced(actions, state, home);
    m_advBlock = block(m_advRow, m_adv);

    m_phoneRow = new FTPFoldRow(QStringLiteral("iphone"), QStringLiteral("เช็คด้วยมือถือ · ส่งรูปทดสอบ"));
    m_phoneRow->onTap = [this] { m_state.toggle(kPhone); };
    m_phone = new FTPPhoneBody(actions, true);
    auto* phoneBox = new QWidget;
    auto* phoneInset = new QVBoxLayout(phoneBox);
    phoneInset->addWidget(m_phone);
    UIScale::shared().watch(phoneBox, [phoneInset](double s) {
        phoneInset->setContentsMargins(int(18 * s), int(14 * s), int(18 * s), int(14 * s));
    });
    m_phoneBlock = block(m_phoneRow, phoneBox);

    // Adding all four gives the boxes a parent at once; order() later hides the ones a stage does
    // not use.
    for (Block* b : {&m_activityBlock, &m_stepsBlock, &m_advBlock, &m_phoneBlock})
        m_cardBox->addWidget(b->box);
}

// Puts the given blocks in this order and hides the rest. The list holds addresses of the member
// blocks, so comparing it with the last one is cheap, and a repeated show() in the same stage
// leaves the layout alone. m_order starts empty, so the first real call does arrange them.
void FTPBelow::order(const QList<Block*>& blocks)
{
    if (blocks == m_order)
        return;
    m_order = blocks;
    for (Block* b : {&m_activityBlock, &m_stepsBlock, &m_advBlock, &m_phoneBlock}) {
        // Removing a box from the layout neither hides nor deletes it, so its visibility is set
        // separately.
        m_cardBox->removeWidget(b->box);
        b->box->setVisible(blocks.contains(b));
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        m_cardBox->addWidget(blocks[i]->box);
        // The top block has no rule: while live, the phone block goes without and the other two
        // have theirs.
        blocks[i]->rule->setVisible(i > 0);
    }
}

bool FTPBelow::sideBySide() const
{
    // Reads the direction alone, so it is also true outside the live stage, when the activity card
    // is hidden.
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void FTPBelow::show(const FTPPageSnapshot& s, double cw)
{
    using Stage = FTPPageSnapshot::Stage;
    setVisible(s.stage != Stage::off);
    // Nothing is refreshed while off; the next show() in another stage fills the widgets again.
    if (s.stage == Stage::off)
        return;
    const double sc = UIScale::shared().factor();
    const bool live = s.stage == Stage::live;
    m_activityCard->setVisible(live);
    if (live) {
        order({&m_phoneBlock, &m_advBlock, &m_stepsBlock});
        // The limit grows with the text size: at factor 1.2 the cards need a width of 1200 to
        // stand side by side.
        const bool side = cw >= 1000 * sc;
        m_row->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_row->setSpacing(int(16 * sc));
        m_activityCard->show(s);
    } else {
        order({&m_activityBlock, &m_stepsBlock, &m_advBlock});
        m_row->setDirection(QBoxLayout::LeftToRight);
        const FTPPageTexts::Line activity = FTPPageTexts::activityText(s);
        m_activityRow->setSubtitle(activity.text,
                                   activity.color == Tint::orange ? std::optional(Palette::orange()) : std::nullopt);
        const bool headline = FTPPageTexts::headline(s).has_value();
        m_historyLink->setVisible(headline);
        // Set on each pass, so a row that loses its headline loses its tap too.
        m_activityRow->onTap = headline ? std::function<void()>([this] { m_state.setHistory(true); }) : nullptr;
    }

    const QSet<QString>& open = m_state.open();
    const int done = s.stepsDone();
    m_stepsRow->setSubtitle(done == 4 ? QStringLiteral("ทำครบแล้ว") : QStringLiteral("Nikon Z6III · 4 ขั้น · ราว 10 นาที"));
    // The 4 here, in the subtitle and in the test for completion are the same total and must
    // change together.
    m_ticks->set(done, 4);
    m_stepsRow->setOpen(open.contains(kSteps));
    m_stepsBlock.bodyRule->setVisible(open.contains(kSteps));
    m_steps->setVisible(open.contains(kSteps));
    // A closed fold is not filled, which saves work; show() must run after it opens to give it
    // current content.
    if (open.contains(kSteps))
        m_steps->show(s.steps);

    m_advRow->setSubtitle(FTPPageTexts::advancedText(s));
    m_advRow->setOpen(open.contains(kAdvanced));
    m_advBlock.bodyRule->setVisible(open.contains(kAdvanced));
    m_adv->setVisible(open.contains(kAdvanced));
    if (open.contains(kAdvanced))
        m_adv->show(s);

    const FTPPageTexts::Line phone = FTPPageTexts::phoneText(s);
    m_phoneRow->setSubtitle(phone.text, phone.color == Tint::green ? std::optional(Palette::green()) : std::nullopt);
    m_phoneRow->setOpen(open.contains(kPhone));
    m_phoneBlock.bodyRule->setVisible(open.contains(kPhone));
    // Hides the padded box around the phone body, not just m_phone, so its margins take no room
    // when closed.
    m_phoneBlock.body->setVisible(open.contains(kPhone));
    if (open.contains(kPhone))
        m_phone->show(s);
}
