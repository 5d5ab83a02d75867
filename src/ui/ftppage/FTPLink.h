#pragma once

#include <QAbstractButton>

// A link of the FTP page: an optional leading symbol, the text and, unless
// turned off, a trailing chevron, all in the page's link colour (or a given
// colour). It keeps its one-line size and is clickable over its whole rectangle.
class FTPLink : public QAbstractButton {
    Q_OBJECT
public:
    FTPLink(const QString& text, const QString& symbol = {}, bool chevron = true, double size = 14,
            QWidget* parent = nullptr);
    void setLabel(const QString& text);
    void setChevron(const QString& symbol);
    void setColor(const std::optional<QColor>& color);
    void setUnderline(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Part {
        QString text;
        QFont font;
    };
    QList<Part> parts() const;

    QString m_symbol;
    QString m_chevron;
    double m_size;
    bool m_underline = false;
    std::optional<QColor> m_color;
    double m_scale = 1;
};
