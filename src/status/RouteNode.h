#pragma once

#include "core/Health.h"

#include <QString>

#include <optional>

// One station of the photo route: camera, Lightroom, Mac, cloud, gallery.
// A value header of its own so that the overview snapshot and the route
// builder can both use it.
struct RouteNode {
    QString name;
    QString symbol;
    Health::State state = Health::State::unknown; // the station light
    QString label;                                // short state text
    std::optional<Health::State> labelState;      // the label's colour when it differs
    QString detail;
    QString detailWarn;                           // an extra warning line
    bool fixLink = false;                         // offers the fix instructions

    Health::State shown() const { return labelState.value_or(state); }
    bool operator==(const RouteNode&) const = default;
};
