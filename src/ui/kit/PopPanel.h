#pragma once

#include <QFrame>

class QVBoxLayout;

// A popover: a panel on the card colour with a hairline border that opens
// below its anchor and closes on a click outside it. The click that closes
// it does not reach the anchor, so the anchor toggles it.
class PopPanel : public QFrame {
    Q_OBJECT
public:
    explicit PopPanel(QWidget* anchor);
    QVBoxLayout* body() const { return m_body; }
    // Opens below the anchor when closed, closes when open.
    void toggle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_anchor;
    QVBoxLayout* m_body;
};
