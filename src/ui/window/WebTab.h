#pragma once

#include <QWidget>

#include <functional>

class OvButton;

// The web tab: the studio's pages in the embedded view, with a button above
// them that loads the page shown again.
class WebTab : public QWidget {
    Q_OBJECT
public:
    // `view` is the embedded view's holder widget; `reload` loads its page again.
    WebTab(QWidget* view, std::function<void()> reload, QWidget* parent = nullptr);

    OvButton* reloadButton() const { return m_reload; }

private:
    OvButton* m_reload;
};
