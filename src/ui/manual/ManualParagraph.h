#pragma once

#include "ui/manual/ManualBlockView.h"

class ManualRichLabel;

// A paragraph of manual text in the body style.
class ManualParagraph : public ManualBlockView {
    Q_OBJECT
public:
    explicit ManualParagraph(const ManualBlock& block, QWidget* parent = nullptr);
    ManualRichLabel* label() const { return m_label; }

private:
    ManualRichLabel* m_label;
};
