#pragma once

// A colour of the user interface by its meaning; the UI kit picks the shade.
enum class Tint { accent, green, orange, red, gray, secondary };
