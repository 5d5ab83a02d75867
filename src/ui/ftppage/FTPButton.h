#pragma once

#include "ui/kit/KitButton.h"

// The big accent button that opens the receiver: a 17-point white label,
// 52 high, an optional leading symbol; it keeps its label's width and never
// cuts it. (The warning strips' orange button is the kit's WarnButton.)
class FTPButton : public KitButton {
    Q_OBJECT
public:
    FTPButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

protected:
    Look look() const override;
};
