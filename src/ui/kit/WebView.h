#pragma once

#include <QPointer>
#include <QWidget>

class QWebEngineView;
class WebHolder;

// Puts the holder's one web view on screen: the view moves into this widget
// while it exists and is handed back, alive, when it goes.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(WebHolder& holder, QWidget* parent = nullptr);
    ~WebView() override;

private:
    QPointer<QWebEngineView> m_view;
};
