#pragma once

#include <QString>

#include <memory>

class QWebEngineProfile;

namespace WebProfile {

// The named, persistent profile the studio pages keep their web storage and
// cookies in, under `folder` (made with mode 0700). It must outlive every
// page made on it.
std::unique_ptr<QWebEngineProfile> persistent(const QString& folder);

} // namespace WebProfile
