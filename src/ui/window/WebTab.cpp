/*
 * Stacks a reload button above the embedded view, which takes the remaining height, and passes
 * clicks on to the given function.
 */
#include "ui/window/WebTab.h"

#include "ui/kit/OvButton.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WebTab::WebTab(QWidget* view, std::function<void()> reload, QWidget* parent)
    : QWidget(parent)
    , m_reload(new OvButton(QStringLiteral("arrow.clockwise"), QStringLiteral("โหลดหน้าใหม่"), false, true))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    m_reload->setToolTip(QStringLiteral("โหลดหน้าใหม่"));
    bar->addWidget(m_reload);
    column->addLayout(bar);
    column->addWidget(view, 1);
    // Margins are rounded to whole pixels: at scale 1.25 the sides get 10, and top and bottom get
    // 7.5 rounded to 8.
    UIScale::shared().watch(this, [bar](double s) {
        const int pad = qRound(8 * s);
        bar->setContentsMargins(pad, qRound(6 * s), pad, qRound(6 * s));
    });
    connect(m_reload, &QAbstractButton::clicked, this, [reload = std::move(reload)] { reload(); });
}
