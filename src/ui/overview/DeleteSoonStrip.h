#pragma once

#include "status/OverviewInputs.h"
#include "ui/kit/WarnStrip.h"

#include <functional>

class WarnButton;

// Warns that an event's deletion day is near or has come; while it is
// ahead, "เลื่อน/เก็บไว้" opens the event's settings.
class DeleteSoonStrip : public WarnStrip {
    Q_OBJECT
public:
    explicit DeleteSoonStrip(std::function<void(const EventMeta&)> open, QWidget* parent = nullptr);
    void show(const SoonDeleted& item);
    WarnButton* button() const { return m_button; }

    static QString detailFor(const SoonDeleted& item);

private:
    std::function<void(const EventMeta&)> m_open;
    SoonDeleted m_item;
    WarnButton* m_button;
};
