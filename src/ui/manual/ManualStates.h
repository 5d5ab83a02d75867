#pragma once

#include "ui/manual/ManualBlockView.h"

class TextLabel;

// A colour legend: a coloured dot, the colour's name and what it means.
class ManualStates : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualStates(const ManualBlock& block, QWidget* parent = nullptr);

    static QColor color(ManualColor color);

private:
    class Dot;
};
