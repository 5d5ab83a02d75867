#pragma once

#include <QFrame>

class QVBoxLayout;

// A popover: a small frameless window on the card colour with a hairline
// border that hangs centred below its anchor (above it when the screen has
// no room below) and closes on a click outside it. The click that closes it
// does not reach the anchor, so the anchor toggles it. The owner keeps its
// content up to date while it is open.
class PopPanel : public QFrame {
    Q_OBJECT
public:
    // `anchor` is the control it hangs from and its owner. Without `content`
    // the caller fills `body()`, laid out with the panel's margins; with
    // `content` the panel holds that one widget, which brings its own.
    explicit PopPanel(QWidget* anchor, QWidget* content = nullptr);
    QVBoxLayout* body() const { return m_body; }
    // Opens at the anchor when closed, closes when open.
    void toggle();
    // The same, hanging from `anchor` from now on (one popover for many rows).
    void toggleAt(QWidget* anchor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_anchor;
    QVBoxLayout* m_body;
};
