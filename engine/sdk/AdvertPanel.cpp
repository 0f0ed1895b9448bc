/*
 * Builds a full-screen advert panel out of interface objects and runs it from countdown to
 * removal. Open makes the hierarchy and stores the caller's callbacks; Start reports the show, and
 * Update first counts down to Finish, then counts the closing delay down to Close. A splash skips
 * that delay. Close and Dismiss are the two ways out and share the closed_ flag, so whichever
 * comes first wins and the other does nothing.
 */
#include "engine/sdk/AdvertPanel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vk::sdk {
namespace {

constexpr int kSortOrder = 10000;   // over every canvas of the game
const Color kBackground{0.05f, 0.06f, 0.08f, 0.96f};
const Color kAccent{0.95f, 0.75f, 0.2f, 1.0f};

// Both anchors sit on the same point, so sizeDelta is the element's full size and position is an
// offset from that point of the parent.
RectTransform& Element(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
    GameObject& o = GameObject::Create(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Text& Label(RectTransform& rt, const std::string& text, float size, Color color) {
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = Alignment::MiddleCenter;
    t.color = color;
    // Labels take no pointer hits, so a press on the close button's caption is left to the button.
    t.raycastTarget = false;
    return t;
}

// The stand-in's captions in the game's language, where its text tables have them.
std::string Caption(const char* key, const char* english) {
    Localisation& texts = Localisation::Instance();
    return texts.Has(key) ? texts.Get(key) : english;
}

// Rounds up, so 4.2 shows as 5 and 0 appears only once the time is used up; negative values also
// give 0.
std::string Seconds(float s) { return std::to_string(int(std::ceil(std::max(0.0f, s)))); }

}  // namespace

AdvertPanel& AdvertPanel::Open(Kind kind, const std::string& title, float seconds, float closeAfterSeconds,
                               Events events) {
    GameObject& root = GameObject::Create(kind == Kind::Splash ? "Splash Advert" : "Rewarded Video Advert");
    root.SetPersistent();
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    // Laid out on the game's portrait reference and kept whole on screen at any window shape,
    // like the game's own canvases.
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.scaleMode = Canvas::ScaleMode::Expand;

    // The backdrop catches every pointer, so nothing under the advert can be pressed.
    RectTransform& back = Element("Backdrop", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    back.FillParent();
    back.gameObject().AddComponent<Image>().color = kBackground;

    Label(Element("Title", root.transform(), {0.5f, 0.5f}, {0, 120}, {900, 160}), title, 96, Color(1.0f));
    Label(Element("Caption", root.transform(), {0.5f, 0.5f}, {0, -40}, {900, 80}),
          kind == Kind::Splash ? Caption("advert_splash", "ADVERT") : Caption("advert_rewarded", "REWARDED VIDEO"), 48,
          kAccent);

    AdvertPanel& panel = root.AddComponent<AdvertPanel>();
    panel.kind_ = kind;
    panel.remaining_ = std::max(0.0f, seconds);
    panel.closeAfter_ = std::max(0.0f, closeAfterSeconds);
    panel.events_ = std::move(events);
    panel.countdown_ = &Label(Element("Countdown", root.transform(), {1.0f, 1.0f}, {-330, -110}, {120, 120}),
                              Seconds(seconds), 56, Color(1.0f));

    RectTransform& button = Element("Close Button", root.transform(), {1.0f, 1.0f}, {-150, -110}, {200, 120});
    button.gameObject().AddComponent<Image>().color = Color(1.0f, 1.0f, 1.0f, 0.2f);
    Button& close = button.gameObject().AddComponent<Button>();
    panel.buttonLabel_ = &Label(Element("Label", button.transform(), {0.5f, 0.5f}, {0, 0}, {200, 120}),
                                kind == Kind::Splash ? Caption("advert_skip", "SKIP") : Caption("advert_close", "CLOSE"), 48,
                                Color(1.0f));
    // The handler holds a Ref and tests it, so a click that arrives after the panel is gone does
    // nothing.
    Ref<AdvertPanel> self(&panel);
    close.onClick.Add([self] {
        if (self) self->Close();
    });
    return panel;
}

const std::string& AdvertPanel::CountdownText() const {
    static const std::string none;
    return countdown_ ? countdown_->text : none;
}

void AdvertPanel::Start() {
    if (events_.shown) events_.shown();
}

void AdvertPanel::Update() {
    if (closed_) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!finished_) {
        remaining_ -= dt;
        if (countdown_) countdown_->text = Seconds(remaining_);
        if (remaining_ <= 0.0f) Finish();
        // The closing delay starts on the next frame at its full length: with 0.01 s left and a
        // 0.03 s frame, the extra 0.02 s is not taken off it.
        return;
    }
    closeAfter_ -= dt;
    if (closeAfter_ <= 0.0f) Close();
}

void AdvertPanel::Finish() {
    // Set before Close runs, because Close derives its early argument from it: a splash that runs
    // out reports false, a skipped one true.
    finished_ = true;
    remaining_ = 0.0f;
    if (events_.finished) events_.finished();
    if (kind_ == Kind::Splash) Close();
}

void AdvertPanel::Close() {
    if (closed_) return;
    closed_ = true;
    // Moved out before events_ is cleared and called last, when the panel is already marked
    // closed, so a callback that calls Close or Dismiss returns at once.
    auto closed = std::move(events_.closed);
    events_ = {};
    Destroy(&gameObject());
    if (closed) closed(!finished_);
}

void AdvertPanel::Dismiss() {
    if (closed_) return;
    closed_ = true;
    events_ = {};
    Destroy(&gameObject());
}

}  // namespace vk::sdk
