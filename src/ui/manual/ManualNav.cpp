/*
 * Holds one link at each end of a row and points them at new neighbours on every show(). The ids
 * are kept in members, so the two click connections are made once and still pick the current
 * topic.
 */
#include "ui/manual/ManualNav.h"

#include "ui/manual/ManualLink.h"

#include <QHBoxLayout>

ManualNav::ManualNav(const ManualPageActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_previous(new ManualLink(QStringLiteral("chevron.left"), QString()))
    , m_next(new ManualLink(QStringLiteral("chevron.right"), QString(), UIText::body, true))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
    // The action is copied, but the id is read through `this` at click time; capturing the id here
    // would freeze it at its empty start value.
    connect(m_previous, &QAbstractButton::clicked, this, [this, pick = actions.pickTopic] { pick(m_previousId); });
    connect(m_next, &QAbstractButton::clicked, this, [this, pick = actions.pickTopic] { pick(m_nextId); });
}

void ManualNav::show(const std::optional<ManualTopic>& previous, const std::optional<ManualTopic>& next)
{
    m_previousId = previous ? previous->id : QString();
    m_nextId = next ? next->id : QString();
    m_previous->setVisible(previous.has_value());
    m_next->setVisible(next.has_value());
    // Without a neighbour the link is hidden, so its old text can stay.
    if (previous)
        m_previous->setLinkText(QStringLiteral("ก่อนหน้า: ") + previous->title);
    if (next)
        m_next->setLinkText(QStringLiteral("ถัดไป: ") + next->title);
}
