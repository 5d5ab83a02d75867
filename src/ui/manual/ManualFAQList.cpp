/*
 * Shows questions as pressable rows with an answer area under each. A click doesn't open anything
 * itself: it passes the wanted question to setFAQ, and the view changes when refresh receives a
 * snapshot with the new openFAQ. Answers are built on first opening and then only shown or hidden.
 */
#include "ui/manual/ManualFAQList.h"

#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualPageSnapshot.h"
#include "ui/manual/ManualPressable.h"
#include "ui/manual/ManualRichLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Fills `box` with the numbered answer paragraphs of one question.
void fillAnswers(QWidget* box, const ManualFAQ& faq)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 0, 0, 14);
    column->setSpacing(8);
    for (qsizetype i = 0; i < faq.a.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* number = (new TextLabel(UIText::callout, QStringLiteral("%1.").arg(i + 1)))->secondary()->weight(QFont::DemiBold);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // A fixed width, 27 pixels at scale 1.5, makes the answer texts start at the same edge;
        // right alignment lines up the dots.
        UIScale::shared().watch(number, [number](double s) { number->setFixedWidth(static_cast<int>(std::lround(18 * s))); });
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(new ManualRichLabel(UIText::callout, faq.a[i]), 1);
        column->addLayout(row);
    }
}

} // namespace

ManualFAQList::ManualFAQList(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent)
    : ManualBlockView(block, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ManualFAQ& faq : block.faq) {
        auto* question = new ManualPressable;
        auto* row = new QHBoxLayout(question);
        row->setContentsMargins(0, 12, 0, 12);
        row->setSpacing(8);
        row->addWidget((new TextLabel(UIText::body, faq.q))->weight(QFont::Medium)->wrap(), 1);
        auto* chevron = new IconLabel(QStringLiteral("chevron.down"), KitFont::base(UIText::body));
        chevron->setSecondary(true);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        // The answers are made when the question first opens.
        auto* answers = new QWidget;
        // Hidden explicitly, or the empty area would appear together with the list.
        answers->hide();
        column->addWidget(question);
        column->addWidget(answers);
        column->addWidget(new HLine);
        // Open and close through the navigation state, which also closes any other open question.
        connect(question, &QAbstractButton::clicked, this, [this, id = faq.id, setFAQ = actions.setFAQ] {
            // Clicking the open question asks for none to be open. m_open is left alone here,
            // since refresh sets it.
            setFAQ(m_open == id ? std::nullopt : std::optional(id));
        });
        // Rows are added in the order of block.faq, and refresh relies on that to find a row's
        // answers by index.
        m_rows.append({faq.id, question, chevron, answers});
    }
}

const ManualFAQList::Row* ManualFAQList::row(const QString& id) const
{
    for (const Row& r : m_rows) {
        if (r.id == id)
            return &r;
    }
    // An id that no row has gives null.
    return nullptr;
}

void ManualFAQList::refresh(const ManualPageSnapshot& snapshot)
{
    m_open = snapshot.openFAQ;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        // When no question is open, m_open is empty and equals no id, so all rows close.
        const bool open = m_open == r.id;
        // The layout doubles as the mark that the answers exist, so reopening a question doesn't
        // fill the box twice.
        if (open && !r.answers->layout())
            fillAnswers(r.answers, block().faq[i]);
        r.chevron->setSymbol(open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
        r.answers->setVisible(open);
    }
}
