#pragma once

#include "ui/manual/ManualPageActions.h"
#include "ui/manual/ManualPageSnapshot.h"

#include <QWidget>

class ManualToc;
class ManualTopicView;
class PageScroll;

// The manual tab: the table of contents with its search field on the left,
// a rule, and the topic on the right. Holds nothing of its own: everything
// shown comes from the snapshot, every change goes through the actions.
class ManualView : public QWidget {
    Q_OBJECT
public:
    explicit ManualView(const ManualPageActions& actions = ManualPageActions::none(), QWidget* parent = nullptr);

    void show(const ManualPageSnapshot& snapshot);
    const ManualPageSnapshot& shown() const { return m_shown; }

    ManualToc* toc() const { return m_toc; }
    ManualTopicView* topic() const { return m_topic; }
    PageScroll* contentScroll() const { return m_scroll; }

    // The table of contents' width at a page width: 260 × the factor from a
    // width of 1150 × the factor, else 210 × the factor.
    static int tocWidth(int pageWidth, double scale);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitToc();

    ManualPageSnapshot m_shown;
    PageScroll* m_scroll;
    ManualToc* m_toc;
    ManualTopicView* m_topic;
};
