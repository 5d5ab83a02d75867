/*
 * A row with two links that hand the neighbouring topic's id to the pickTopic action.
 */
#pragma once

#include "tools/manual/ManualTopic.h"
#include "ui/manual/ManualPageActions.h"

#include <QWidget>

#include <optional>

class ManualLink;

// The links to the topics before and after the one shown.
class ManualNav : public QWidget {
    Q_OBJECT
public:
    explicit ManualNav(const ManualPageActions& actions, QWidget* parent = nullptr);

    // Either side may be absent, which hides its link. This overload hides QWidget::show() for
    // calls made through a ManualNav.
    void show(const std::optional<ManualTopic>& previous, const std::optional<ManualTopic>& next);
    ManualLink* previousLink() const { return m_previous; }
    ManualLink* nextLink() const { return m_next; }

private:
    ManualLink* m_previous;
    ManualLink* m_next;
    // Empty while there is no such neighbour.
    QString m_previousId;
    QString m_nextId;
};
