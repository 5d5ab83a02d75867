#pragma once

#include <QAbstractButton>

#include <optional>

// A square icon button of the FTP page: 32 × 32 (× the text-size factor),
// radius 8, the page's icon-button fill and a hairline border, the symbol
// centred in its colour (secondary when none is set); the tooltip says what
// it does.
class FTPIconButton : public QAbstractButton {
    Q_OBJECT
public:
    FTPIconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol, const std::optional<QColor>& color = std::nullopt);
    const QString& symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    std::optional<QColor> m_color;
    double m_scale = 1;
};
