#pragma once
// What a canvas draws: a graphic fills its element's rectangle with triangles. Every graphic is
// also a pointer target unless raycastTarget is cleared; a transparent graphic still catches the
// pointer, which is how a modal panel blocks what lies under it.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

namespace vk {

class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    // A second colour multiplied in by controls (button states, toggle marks), faded over
    // `seconds` of real time.
    void CrossFadeTint(const Color& target, float seconds);
    Color Tint() const;

    // The triangles of this graphic in its own rectangle, for a canvas drawing `pixelsPerUnit`
    // window pixels per interface unit. Vertex colours include `color`, not the tint or the
    // canvas groups.
    virtual void Populate(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) = 0;

private:
    Color tintFrom_{1.0f};
    Color tintTo_{1.0f};
    double tintStart_ = 0.0;
    float tintSeconds_ = 0.0f;
};

// A sprite (or a plain rectangle without one), stretched, nine-sliced or partly filled.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Radial360 };
    // Where the fill starts. Horizontal: Left, Right. Radial: Bottom, Right, Top, Left.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, RadialRight = 1, Top = 2, RadialLeft = 3 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = Left;
    float fillAmount = 1.0f;      // 0..1
    bool fillClockwise = true;    // radial fills

    void Populate(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;
};

}  // namespace vk
