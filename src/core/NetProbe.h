#pragma once

#include <QString>

#include <functional>
#include <optional>

// Checks that an address answers over the network.
namespace NetProbe {

// Sends a HEAD request to `url` (http or https) and calls `done` on the
// calling (main) thread with the milliseconds to the first HTTP response,
// whatever its status, or none on an invalid address, an error or after
// `timeoutMs`.
void head(const QString& url, int timeoutMs, std::function<void(std::optional<int> ms)> done);

} // namespace NetProbe
