#pragma once

#include "tools/manual/ManualBlock.h"

#include <QWidget>

struct ManualPageActions;
struct ManualPageSnapshot;

// The view of one block of a manual topic. A topic's block views are made
// when the topic is shown; later snapshots only refresh what can change
// while the topic stays (the open question, link targets, live FTP values).
class ManualBlockView : public QWidget {
    Q_OBJECT
public:
    explicit ManualBlockView(const ManualBlock& block, QWidget* parent = nullptr);

    const ManualBlock& block() const { return m_block; }
    virtual void refresh(const ManualPageSnapshot& snapshot);

    // The view for the block's kind.
    static ManualBlockView* make(const ManualBlock& block, const ManualPageActions& actions);

private:
    ManualBlock m_block;
};
