#include "ui/manual/ManualView.h"

#include "ui/kit/HLine.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualToc.h"
#include "ui/manual/ManualTopicView.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

ManualView::ManualView(const ManualPageActions& actions, QWidget* parent)
    : QWidget(parent)
    // The topic's scroll area is made first, so that it is the page's first scroll area.
    , m_scroll(new PageScroll(this))
    , m_toc(new ManualToc(actions))
    , m_topic(new ManualTopicView(actions))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_toc);
    row->addWidget(new HLine(nullptr, Qt::Vertical));
    row->addWidget(m_scroll, 1);

    // The topic column: at most 820 × the factor wide, centred in the room there is.
    QVBoxLayout* column = m_scroll->column();
    column->setContentsMargins(22, 22, 22, 22);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(m_topic, 1000);
    centre->addStretch(1);
    column->addLayout(centre);
    column->addStretch(1);
    UIScale::shared().watch(this, [this](double s) {
        m_topic->setMaximumWidth(static_cast<int>(std::lround(820 * s)));
        fitToc();
    });
}

int ManualView::tocWidth(int pageWidth, double scale)
{
    const bool wide = pageWidth >= 1150 * scale;
    return static_cast<int>(std::lround((wide ? 260 : 210) * scale));
}

void ManualView::show(const ManualPageSnapshot& snapshot)
{
    if (snapshot == m_shown && !m_toc->rows().isEmpty())
        return;
    m_toc->show(snapshot);
    // A new topic is read from its top.
    if (m_topic->show(snapshot))
        m_scroll->verticalScrollBar()->setValue(0);
    m_shown = snapshot;
}

void ManualView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToc();
}

void ManualView::fitToc()
{
    m_toc->setFixedWidth(tocWidth(width(), UIScale::shared().factor()));
}
