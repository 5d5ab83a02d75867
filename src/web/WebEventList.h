#pragma once

#include "web/EventMeta.h"

#include <QString>

#include <optional>

// What the web runtime tells the studio's event list after an upload pass,
// and asks of it: the events a pass created or learned, the event made last
// (its QR code is shown), a notice, and whether the list's details are on
// screen; and that the studio answers again. The event list implements it;
// main thread.
class WebEventList {
public:
    virtual ~WebEventList() = default;
    virtual std::optional<EventMeta> meta(const QString& code) const = 0;
    virtual void storeMeta(const EventMeta& meta) = 0;
    virtual void setCreated(const EventMeta& meta) = 0;
    virtual void notify(const QString& text) = 0;
    virtual bool detailsVisible() const = 0;
    // The studio answered after it had not (or for the first time).
    virtual void studioAnswered() = 0;
};
