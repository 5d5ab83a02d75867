#include "ui/kit/Section2.h"

#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

Section2::Section2(const QString& title, QWidget* parent)
    : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QHBoxLayout;
    m_header->setContentsMargins(16, 11, 16, 11);
    m_header->addWidget(new TextLabel(UIText::headline, title));
    m_header->addStretch(1);
    column->addLayout(m_header);
    column->addWidget(new ::HLine);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(10);
    column->addLayout(m_body);
    // Not Maximum: a container's hint height is its height at its hint width,
    // and content that stacks at a narrower width needs more than that.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Section2::setTrailing(QWidget* widget)
{
    m_header->addWidget(widget);
}

void Section2::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    Card::paintShape(p, rect(), 12, look.card, std::nullopt, 0, look.hairline);
}
