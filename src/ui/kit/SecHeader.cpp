/*
 * Lays out title, subtitle and link in one bottom-aligned row, with a stretch that pushes the link
 * to the far end. The setters hide the subtitle or the link when its text is empty, and a click on
 * the link leaves as linkClicked().
 */
#include "ui/kit/SecHeader.h"

#include "ui/kit/LinkButton.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>

SecHeader::SecHeader(const QString& title, const QString& sub, const QString& link, QWidget* parent)
    : QWidget(parent)
    , m_title(new TextLabel(17, QFont::DemiBold, title))
    , m_sub((new TextLabel(13, QFont::Normal, sub))->secondary())
    , m_link(new LinkButton(QString(), UIText::callout))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_title, 0, Qt::AlignBottom);
    row->addWidget(m_sub, 0, Qt::AlignBottom);
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(m_link, 0, Qt::AlignBottom);
    m_sub->setVisible(!sub.isEmpty());
    setLink(link);
    connect(m_link, &QAbstractButton::clicked, this, &SecHeader::linkClicked);
}

void SecHeader::setTitle(const QString& title)
{
    m_title->setTextIfChanged(title);
}

void SecHeader::setSub(const QString& sub)
{
    m_sub->setTextIfChanged(sub);
    m_sub->setVisible(!sub.isEmpty());
}

void SecHeader::setLink(const QString& link)
{
    // The button's text includes the chevron, so the comparison must too. An empty link leaves a
    // lone chevron, hidden below.
    if (m_link->text() != link + QStringLiteral(" ›")) {
        m_link->setText(link + QStringLiteral(" ›"));
        m_link->updateGeometry();
    }
    m_link->setVisible(!link.isEmpty());
}
