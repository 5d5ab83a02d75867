#pragma once

#include "ui/manual/ManualBlockView.h"

class TextLabel;

// A sub-heading: plain text in the headline style, a little apart from the block above.
class ManualSubtitle : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualSubtitle(const ManualBlock& block, QWidget* parent = nullptr);
    TextLabel* label() const { return m_label; }

private:
    TextLabel* m_label;
};
