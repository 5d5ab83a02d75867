#pragma once

#include "ui/kit/KitButton.h"

#include <optional>

// A link of the FTP page: an optional leading symbol, the text and, unless
// turned off, a trailing chevron, all in the page's link colour (or a given
// colour). It keeps its one-line size and is clickable over its whole rectangle.
class FTPLink : public KitButton {
    Q_OBJECT
public:
    FTPLink(const QString& text, const QString& symbol = {}, bool chevron = true, double size = 14,
            QWidget* parent = nullptr);
    void setChevron(const QString& symbol);
    void setColor(const std::optional<QColor>& color);
    void setUnderline(bool on);

protected:
    Look look() const override;

private:
    double m_size;
    bool m_underline = false;
    std::optional<QColor> m_color;
};
