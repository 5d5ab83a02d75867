/*
 * Holds the block shared by the manual's block views and picks the view class for each kind. The
 * views are made without a parent, so the caller must place or delete them.
 */
#include "ui/manual/ManualBlockView.h"

#include "ui/manual/ManualBullets.h"
#include "ui/manual/ManualFAQList.h"
#include "ui/manual/ManualFTPLiveCard.h"
#include "ui/manual/ManualParagraph.h"
#include "ui/manual/ManualStates.h"
#include "ui/manual/ManualSteps.h"
#include "ui/manual/ManualSubtitle.h"
#include "ui/manual/ManualTip.h"
#include "ui/manual/ManualWebLink.h"

ManualBlockView::ManualBlockView(const ManualBlock& block, QWidget* parent)
    : QWidget(parent)
    , m_block(block)
{
}

// Does nothing by default, so views with fixed content needn't override it.
void ManualBlockView::refresh(const ManualPageSnapshot&) {}

ManualBlockView* ManualBlockView::make(const ManualBlock& block, const ManualPageActions& actions)
{
    using Kind = ManualBlock::Kind;
    switch (block.kind) {
    case Kind::text: return new ManualParagraph(block);
    case Kind::steps: return new ManualSteps(block);
    case Kind::bullets: return new ManualBullets(block);
    case Kind::tip: return new ManualTip(block);
    case Kind::states: return new ManualStates(block);
    case Kind::faq: return new ManualFAQList(block, actions);
    case Kind::subtitle: return new ManualSubtitle(block);
    case Kind::guide:
    case Kind::webPage: return new ManualWebLink(block, actions);
    case Kind::ftpLive: return new ManualFTPLiveCard(block, actions);
    }
    // The switch has no default; a kind value it doesn't list is shown as a paragraph.
    return new ManualParagraph(block);
}
