#pragma once

#include "ui/manual/ManualBlockView.h"

class ManualRichLabel;

// A hint: a light bulb and the text in the callout style on a pale orange
// rounded panel across the full width.
class ManualTip : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualTip(const ManualBlock& block, QWidget* parent = nullptr);
    ManualRichLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ManualRichLabel* m_label;
};
