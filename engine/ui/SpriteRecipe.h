#pragma once
// Sprites drawn from a recipe: a JSON file of shapes, so icons are authored as data.
//
//   {
//     "groups":  { "frame": [ <shape>, ... ] },          shapes reused by name
//     "sprites": [ { "name": "Coin", "size": [64, 64], "border": [l, b, r, t],
//                    "shapes": [ <shape>, ... ] } ]
//   }
//
// Coordinates are pixels from the top left, y down. A shape is one of
//   {"rect": [x, y, w, h], "radius": r}       rounded when radius > 0
//   {"circle": [cx, cy, r]}
//   {"polygon": [[x, y], [x, y], ...]}
//   {"line": [x0, y0, x1, y1], "width": w}   round caps
//   {"use": "group", "offset": [dx, dy], "scale": s}
// with "color": "#RRGGBB" or "#RRGGBBAA" (default white) and, for an outline instead of a fill,
// "stroke": width. Shapes paint over each other in order, with smooth edges.
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace vk::ui {

// Sprites of one recipe text. Errors (bad JSON, a malformed sprite or shape, an unknown group)
// are logged with `source` and the rest of the recipe is still drawn.
std::vector<SpriteImage> DrawRecipe(const std::string& jsonText, const std::string& source);

}  // namespace vk::ui
