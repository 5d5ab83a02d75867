/*
 * Builds a fixed set of five event lines once and then only refills, shows or hides them as
 * snapshots arrive. Slot i takes event i, so the order is the one the snapshot gives. The rules
 * and lines are parallel lists: an index means the same slot in both.
 */
#include "ui/ftppage/FTPActivityCard.h"

#include "ui/ftppage/FTPEventLineRow.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/kit/HLine.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FTPActivityCard::FTPActivityCard(QWidget* parent)
    : Card(parent, Look::overview, 0)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    body()->addLayout(column);
    auto* header = new QHBoxLayout;
    header->addWidget(new TextLabel(16, QFont::Bold, QStringLiteral("ความเคลื่อนไหวล่าสุด")));
    header->addStretch(1);
    m_history = new FTPLink(QStringLiteral("ประวัติทั้งหมด"));
    connect(m_history, &QAbstractButton::clicked, this, [this] { onHistory(); });
    header->addWidget(m_history);
    column->addLayout(header);
    m_empty = (new TextLabel(14, QFont::Normal, QStringLiteral("ยังไม่มีเหตุการณ์")))->secondary();
    column->addWidget(m_empty);
    for (int i = 0; i < 5; ++i) {
        auto* rule = new ::HLine;
        auto* line = new FTPEventLineRow(false);
        m_rules.append(rule);
        m_lines.append(line);
        // Rule i sits above line i; show() decides later which rules appear.
        rule->hide();
        column->addWidget(rule);
        column->addWidget(line);
    }
    UIScale::shared().watch(this, [this, column, header](double s) {
        column->setContentsMargins(int(20 * s), int(18 * s), int(20 * s), int(18 * s));
        header->setContentsMargins(0, 0, 0, int(10 * s));
        m_empty->setContentsMargins(0, int(10 * s), 0, int(10 * s));
        // The first line has no rule above it, so it needs less room: at factor 1.5 it gets 3 on
        // top, the others 15.
        for (int i = 0; i < m_lines.size(); ++i)
            m_lines[i]->setContentsMargins(0, int((i == 0 ? 2 : 10) * s), 0, int(10 * s));
    });
}

void FTPActivityCard::show(const FTPPageSnapshot& s)
{
    m_empty->setVisible(s.events.isEmpty());
    for (int i = 0; i < m_lines.size(); ++i) {
        const bool used = i < s.events.size();
        m_lines[i]->setVisible(used);
        m_rules[i]->setVisible(used && i > 0);
        if (used)
            m_lines[i]->show(s.events.at(i), s.username, s.cameraName(s.events.at(i).ip));
    }
}

int FTPActivityCard::shownLines() const
{
    int n = 0;
    // isVisibleTo ignores whether the card itself is on screen, so a hidden card still counts its
    // used lines.
    for (FTPEventLineRow* l : m_lines)
        n += l->isVisibleTo(this) ? 1 : 0;
    return n;
}
