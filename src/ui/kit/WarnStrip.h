#pragma once

#include <QWidget>

class HLine;
class QHBoxLayout;
class TextLabel;

// An orange warning strip (the overview's warnings, and the deleted-folder
// notices of the overview and the FTP page): a 34-point orange icon square,
// a semibold headline over a secondary detail, and a group of buttons. The
// buttons stand at the end of one row when everything fits on it, else
// under an orange rule at the right, with the texts wrapping above.
class WarnStrip : public QWidget {
    Q_OBJECT
public:
    explicit WarnStrip(const QString& symbol, QWidget* parent = nullptr);
    QString title() const;
    QString detail() const;
    bool oneRow() const { return m_oneRow; }

protected:
    void setTexts(const QString& title, const QString& detail);
    // The buttons' row; children added here are laid out by the strip.
    QHBoxLayout* buttons() const { return m_buttonRow; }
    // Re-chooses the arrangement; call after showing or hiding buttons.
    void arrange();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool anyButton() const;

    TextLabel* m_title;
    TextLabel* m_detail;
    QWidget* m_texts;
    QWidget* m_buttons;
    QHBoxLayout* m_buttonRow;
    QHBoxLayout* m_top;
    HLine* m_rule;
    QHBoxLayout* m_bottom;
    bool m_oneRow = false;
};
