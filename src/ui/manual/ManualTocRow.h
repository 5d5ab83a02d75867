#pragma once

#include "tools/manual/ManualTopic.h"
#include "ui/manual/ManualPressable.h"

class IconLabel;
class TextLabel;

// One topic in the table of contents: its symbol and title; the selected
// topic is drawn in the accent colour on a pale accent panel.
class ManualTocRow : public ManualPressable {
    Q_OBJECT
public:
    explicit ManualTocRow(const ManualTopic& topic, QWidget* parent = nullptr);

    const ManualTopic& topic() const { return m_topic; }
    void setSelected(bool selected);
    bool selected() const { return m_selected; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    ManualTopic m_topic;
    IconLabel* m_icon;
    TextLabel* m_title;
    bool m_selected = false;
};
