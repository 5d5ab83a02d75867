#pragma once

#include "web/StudioInfo.h"

#include <optional>
#include <variant>

// The answer to an owner's (administrator's) key: the application does not
// work with such keys.
struct OwnerInfo {
    std::optional<WebVersions> versions; // the versions the reply published, if any

    bool operator==(const OwnerInfo&) const = default;
};

// The web site has no "me" endpoint yet (it is not ready for this application).
struct OldWeb {
    bool operator==(const OldWeb&) const = default;
};

// What the "me" endpoint says the key belongs to: a studio (with its record),
// an owner, or a web site too old to say.
using MeResult = std::variant<StudioInfo, OwnerInfo, OldWeb>;
