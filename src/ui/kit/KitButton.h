#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// The one drawing of the screens' buttons and links: an optional leading
// symbol, the text and an optional trailing symbol in a row, on an optional
// rounded fill with an optional hairline border. Each kind of button gives
// its look; the button keeps its ideal size and never cuts its label.
// Pressed draws at the look's pressed opacity, disabled at 50 %.
class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        double height = 0; // points; 0: the text's own line height
        double margin = 0; // left and right
        double radius = 0;
        QColor fill;   // none when invalid
        QColor border; // none when invalid
        QColor ink;
        double textPoints = 14;
        QFont::Weight weight = QFont::Normal;
        bool underline = false;
        double iconPoints = 0;     // the leading symbol's size in the icon font
        double trailingPoints = 0; // the trailing symbol's size in the icon font
        double gap = 8;            // between the parts
        double pressed = 0.75;     // opacity while pressed
    };

    KitButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    void setLabel(const QString& text);
    void setTrailing(const QString& symbol);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    virtual Look look() const = 0;
    double scale() const { return m_scale; }
    // Call when the look changed without a change of symbol or text.
    void restyle();
    void paintEvent(QPaintEvent* event) override;

private:
    struct Part {
        QString text;
        QFont font;
        double width;
    };
    QList<Part> parts(const Look& l) const;

    QString m_symbol;
    QString m_trailing;
    double m_scale = 1;
};
