/*
 * Borrows the holder's view through a layout, which makes it a child; the destructor unparents it
 * so ~QWidget won't delete it.
 */
#include "ui/kit/WebView.h"

#include "ui/kit/WebHolder.h"

#include <QVBoxLayout>
#include <QWebEngineView>

WebView::WebView(WebHolder& holder, QWidget* parent)
    : QWidget(parent)
    , m_view(&holder.view())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->show();
}

WebView::~WebView()
{
    if (m_view) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
}
