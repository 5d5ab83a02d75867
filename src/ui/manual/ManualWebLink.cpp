/*
 * Shows a link whose address is not in the block but is looked up by the block's id in each
 * snapshot. It starts hidden, and refresh() shows or hides it as the address comes and goes.
 */
#include "ui/manual/ManualWebLink.h"

#include "ui/manual/ManualLink.h"
#include "ui/manual/ManualPageSnapshot.h"

#include <QVBoxLayout>

ManualWebLink::ManualWebLink(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent)
    : ManualBlockView(block, parent)
    , m_link(new ManualLink(QStringLiteral("safari"), text(block)))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_link, 0, Qt::AlignLeft);
    // m_url is read at the time of the click, so the link opens the address from the latest
    // refresh().
    connect(m_link, &QAbstractButton::clicked, this, [this, open = actions.openURL] {
        if (!m_url.isEmpty())
            open(m_url);
    });
    hide();
}

QString ManualWebLink::text(const ManualBlock& block)
{
    return block.kind == ManualBlock::Kind::guide ? QStringLiteral("ดูคู่มือมีรูปบนเว็บ: ") + block.text : block.text;
}

void ManualWebLink::refresh(const ManualPageSnapshot& snapshot)
{
    m_url = snapshot.links.value(block().id());
    m_link->setToolTip(m_url.toString());
    setVisible(!m_url.isEmpty());
}
