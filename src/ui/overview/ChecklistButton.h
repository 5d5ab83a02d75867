#pragma once

#include "status/OverviewSnapshot.h"

#include <QAbstractButton>

class PopPanel;
class QVBoxLayout;
class TextLabel;

// The route band's pre-event checks: "ก่อนเริ่มงาน" with the count that pass
// and one small bar per check; a click opens the list with each check's
// hint and a closing line, a second click closes it.
class ChecklistButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChecklistButton(QWidget* parent = nullptr);
    void show(const QList<OverviewSnapshot::CheckItem>& items);
    QString countText() const;
    PopPanel* popover() const { return m_pop; }
    // The popover's texts in order.
    QStringList popoverTexts() const;

    static QString closing(const QList<OverviewSnapshot::CheckItem>& items);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;

    QList<OverviewSnapshot::CheckItem> m_items;
    PopPanel* m_pop;
    QVBoxLayout* m_rows;
    QList<Row*> m_rowWidgets;
    TextLabel* m_closing;
    double m_scale = 1;
};
