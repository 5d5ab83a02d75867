/*
 * Passes each slideshow address to the function given at construction.
 */
#include "app/StandIns.h"

SlideshowStandIn::SlideshowStandIn(std::function<void(const QUrl&)> openURL)
    : m_openURL(std::move(openURL))
{
}

void SlideshowStandIn::open(const QUrl& url)
{
    m_openURL(url);
}

