#pragma once

#include <QFrame>

// A small frameless window that hangs from a control, below it (or above
// when the screen has no room), holding one content widget. A click outside
// closes it. The owner keeps the content up to date while it is open.
class FTPPopover : public QFrame {
    Q_OBJECT
public:
    explicit FTPPopover(QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    // Opens under `anchor`, or closes when open.
    void toggle(QWidget* anchor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};
