#pragma once

// Small stand-ins for the services the application object wires that are
// not built yet: each offers the calls the wiring makes, with the least
// behaviour that keeps the application honest. When a service lands, its
// stand-in leaves this file and the wiring in AppModel takes the real one.

#include <QUrl>

#include <functional>

// The slideshow window: until it exists the slideshow opens in the browser.
class SlideshowStandIn {
public:
    explicit SlideshowStandIn(std::function<void(const QUrl&)> openURL);
    void open(const QUrl& url);

private:
    std::function<void(const QUrl&)> m_openURL;
};
