/*
 * Fills a fixed frame of heading, route and links from a snapshot and remakes only the block
 * column between them. show() compares the topic id and the blocks with those shown last to choose
 * between new views and the existing ones, then refreshes the views in either case. Its result
 * tells the caller whether the content is new; ManualView then scrolls to the top.
 */
#include "ui/manual/ManualTopicView.h"

#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/manual/ManualBlockView.h"
#include "ui/manual/ManualNav.h"
#include "ui/manual/ManualRoute.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ManualTopicView::ManualTopicView(const ManualPageActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_title((new TextLabel(22, QFont::DemiBold))->wrap())
    , m_lead((new TextLabel(UIText::callout))->secondary()->wrap())
    , m_route(new ManualRoute)
    , m_blockColumn(new QVBoxLayout)
    , m_nav(new ManualNav(m_actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(m_title);
    heading->addWidget(m_lead);
    header->addLayout(heading, 1);
    auto* size = new QVBoxLayout;
    size->setContentsMargins(0, 2, 0, 0);
    size->addWidget(new TextSizeControl);
    size->addStretch(1);
    header->addLayout(size);
    column->addLayout(header);

    column->addWidget(m_route);
    m_route->hide();
    m_blockColumn->setContentsMargins(0, 0, 0, 0);
    m_blockColumn->setSpacing(14);
    // The block column is a layout of its own, so views added later land between the route and the
    // links, not after them.
    column->addLayout(m_blockColumn);
    column->addWidget(m_nav);
    column->addStretch(1);
}

bool ManualTopicView::show(const ManualPageSnapshot& s)
{
    m_title->setTextIfChanged(s.topic.title);
    m_lead->setTextIfChanged(s.lead);
    m_lead->setVisible(!s.lead.isEmpty());
    m_route->setVisible(!s.route.isEmpty());
    m_route->set(s.route);

    // The id is compared too, so moving between two topics with equal blocks still counts as a
    // change.
    const bool remake = s.topic.id != m_shownTopic || s.blocks != m_shownBlocks;
    if (remake) {
        qDeleteAll(m_blocks);
        m_blocks.clear();
        for (const ManualBlock& block : s.blocks) {
            ManualBlockView* view = ManualBlockView::make(block, m_actions);
            m_blockColumn->addWidget(view);
            m_blocks.append(view);
        }
        m_shownTopic = s.topic.id;
        m_shownBlocks = s.blocks;
    }
    // Fresh views need this as well: a ManualWebLink, for one, starts hidden and gets its address
    // only in refresh().
    for (ManualBlockView* view : m_blocks)
        view->refresh(s);
    m_nav->show(s.previous, s.next);
    return remake;
}
