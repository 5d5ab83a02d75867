#pragma once

#include <QFrame>

class QHBoxLayout;
class QVBoxLayout;
class TextLabel;

// A titled settings section: a header row (title, space, trailing widget), a
// hairline, then the content padded 16, on a card of radius 12.
class Section2 : public QFrame {
    Q_OBJECT
public:
    explicit Section2(const QString& title, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    // Places `widget` at the trailing end of the header.
    void setTrailing(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_header;
    QVBoxLayout* m_body;
};
