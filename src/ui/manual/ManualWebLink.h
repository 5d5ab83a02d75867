#pragma once

#include "ui/manual/ManualBlockView.h"
#include "ui/manual/ManualPageActions.h"

#include <QUrl>

class ManualLink;

// A link into the web guide or to a page of the gallery site, opened in the
// browser. Without a usable target nothing is drawn.
class ManualWebLink : public ManualBlockView {
    Q_OBJECT
public:
    ManualWebLink(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent = nullptr);
    void refresh(const ManualPageSnapshot& snapshot) override;

    ManualLink* link() const { return m_link; }
    const QUrl& url() const { return m_url; }
    // The shown text of a link block.
    static QString text(const ManualBlock& block);

private:
    ManualLink* m_link;
    QUrl m_url;
};
