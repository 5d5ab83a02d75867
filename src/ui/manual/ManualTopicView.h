#pragma once

#include "ui/manual/ManualPageActions.h"
#include "ui/manual/ManualPageSnapshot.h"

#include <QWidget>

class ManualBlockView;
class ManualNav;
class ManualRoute;
class QVBoxLayout;
class TextLabel;

// The topic on the manual page: heading with lead and the text-size
// control, the route illustration of the two topics that have one, one view
// per block, and the previous/next links. The block views are made again
// only when the topic (or its blocks) change; other snapshots refresh them.
class ManualTopicView : public QWidget {
    Q_OBJECT
public:
    explicit ManualTopicView(const ManualPageActions& actions, QWidget* parent = nullptr);

    // True when the block views were made anew.
    bool show(const ManualPageSnapshot& snapshot);

    TextLabel* title() const { return m_title; }
    TextLabel* lead() const { return m_lead; }
    ManualRoute* route() const { return m_route; }
    const QList<ManualBlockView*>& blocks() const { return m_blocks; }
    ManualNav* nav() const { return m_nav; }

private:
    ManualPageActions m_actions;
    TextLabel* m_title;
    TextLabel* m_lead;
    ManualRoute* m_route;
    QVBoxLayout* m_blockColumn;
    QList<ManualBlockView*> m_blocks;
    QList<ManualBlock> m_shownBlocks;
    QString m_shownTopic;
    ManualNav* m_nav;
};
