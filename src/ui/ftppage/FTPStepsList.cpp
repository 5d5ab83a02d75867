/*
 * Shows the set-up steps as rows of badge, title, detail and manual link. Each call to show()
 * makes rows that are still lacking, finds the first step not done and fills the rows in order.
 * Rows are reused by position and not tied to a particular step, so a row's topic, badge and link
 * state are all set anew from its step each time.
 */
#include "ui/ftppage/FTPStepsList.h"

#include "ui/ftppage/FTPLink.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The round badge: a green tick, the accent number of the next step, or a
// pale number.
StepBadge::Style badgeStyle(bool done, bool next)
{
    // The flags are captured by value because the style outlives this call; the palette is looked
    // up when the style is asked for, from the widget passed in.
    return [done, next](const QWidget* on) {
        const Palette look = Palette::of(on);
        if (done)
            return StepBadge::Look{Palette::green(), QColor::fromRgbF(0.02f, 0.14f, 0.05f), QStringLiteral("checkmark"), 11};
        if (next)
            return StepBadge::Look{look.accent, Qt::white};
        return StepBadge::Look{Palette::alpha(look.text, 0.12), look.secondary};
    };
}

} // namespace

// One row of the list, with a rule above it that the first row hides. The badge, link and next
// flag are public so that the list can answer questions about a row.
class FTPStepsList::StepRow : public QWidget {
public:
    explicit StepRow(FTPStepsList* list)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_rule = new HLine;
        column->addWidget(m_rule);
        auto* row = new QHBoxLayout;
        m_badge = new StepBadge(0, 24, badgeStyle(false, false));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_title = (new TextLabel(15, QFont::DemiBold))->wrap();
        m_detail = (new TextLabel(14, QFont::Normal))->secondary()->maxLines(2);
        m_detail->wrap();
        texts->addWidget(m_title);
        texts->addWidget(m_detail);
        m_link = new FTPLink(QStringLiteral("ดูทีละขั้น"));
        // The topic is read at the moment of the click, so the link follows the row when set()
        // gives it another step.
        QObject::connect(m_link, &QAbstractButton::clicked, list, [this, list] {
            list->m_actions.manual(m_topic, std::nullopt);
        });
        row->addWidget(m_badge);
        row->addLayout(texts, 1);
        row->addSpacing(8);
        row->addWidget(m_link);
        column->addLayout(row);
        UIScale::shared().watch(this, [row](double s) {
            row->setSpacing(int(12 * s));
            row->setContentsMargins(int(18 * s), int(11 * s), int(18 * s), int(11 * s));
        });
    }
    void set(const FTPPageSnapshot::Step& step, bool first, bool next)
    {
        m_rule->setVisible(!first);
        m_badge->setNumber(step.id);
        m_badge->setStyle(badgeStyle(step.done, next));
        m_next = next;
        m_title->setTextIfChanged(step.title);
        m_title->setSecondary(step.done);
        m_detail->setTextIfChanged(step.detail);
        m_topic = step.topic;
        // A finished step keeps its text in the secondary colour but offers no link.
        m_link->setVisible(!step.done);
    }
    StepBadge* m_badge;
    FTPLink* m_link;
    bool m_next = false;

private:
    HLine* m_rule;
    TextLabel* m_title;
    TextLabel* m_detail;
    QString m_topic;
};

FTPStepsList::FTPStepsList(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
{
    m_box = new QVBoxLayout(this);
    m_box->setSpacing(0);
    UIScale::shared().watch(this, [this](double s) { m_box->setContentsMargins(0, int(4 * s), 0, int(4 * s)); });
}

void FTPStepsList::show(const QList<FTPPageSnapshot::Step>& steps)
{
    // Rows are added but not removed: going from five steps to three leaves two hidden rows for
    // later use.
    while (m_rows.size() < steps.size()) {
        m_rows.append(new StepRow(this));
        m_box->addWidget(m_rows.last());
    }
    // The first step not done is the next one, even if later steps are done: done, open, done,
    // open gives index 1. With every step done it stays -1 and matches no row.
    qsizetype next = -1;
    for (qsizetype i = 0; i < steps.size() && next < 0; ++i) {
        if (!steps[i].done)
            next = i;
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setVisible(i < steps.size());
        if (i < steps.size())
            m_rows[i]->set(steps[i], i == 0, i == next);
    }
}

// The index must be that of a row already made by show(); at() does no growing.
QString FTPStepsList::badge(int i) const
{
    return m_rows.at(i)->m_badge->text();
}

bool FTPStepsList::isNext(int i) const
{
    return m_rows.at(i)->m_next;
}

FTPLink* FTPStepsList::link(int i) const
{
    return m_rows.at(i)->m_link;
}
