// The battle's interface: one portrait canvas with the interface manager, the icon table and the
// interface root on it. From back to front: the game page (joystick, countdown, coins, pause),
// the bar group (experience and health), the scene-anchored displays, the start, pause, options,
// victory and defeat pages, and the card menu over everything.
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/scenes/battle_parts.h"
#include "content/scenes/canvas_parts.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/InputManager.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenScale.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIClickCircle.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOptions.h"
#include "game/ui/UISourceManager.h"
#include "game/ui/UISwitch.h"

namespace content::battle {
namespace {

using namespace vk;
using namespace content::canvas;

// At an alpha of 0.62 it lets 38% of the picture behind show through. The modal pages and the card
// menu share it, so a change here reaches them all.
const Color kDim{0.0f, 0.0f, 0.0f, 0.62f};
const Color kPanel{1.0f, 1.0f, 1.0f, 1.0f};   // the panel sprite carries its own colours
const Color kAccent{0.95f, 0.62f, 0.15f, 1.0f};
const Color kMuted{0.32f, 0.36f, 0.44f, 1.0f};
// Used for the advert buttons of the two end pages, which sets them apart from the accent-coloured
// claim button beside them.
const Color kGood{0.30f, 0.72f, 0.38f, 1.0f};
const Color kHealth{0.86f, 0.24f, 0.22f, 1.0f};
const Color kExp{0.28f, 0.62f, 0.95f, 1.0f};
// Card backgrounds by rarity: first tier, second, third, fourth.
const Color kRarity[4] = {
    {0.36f, 0.42f, 0.52f, 1.0f},
    {0.22f, 0.55f, 0.36f, 1.0f},
    {0.50f, 0.30f, 0.68f, 1.0f},
    {0.86f, 0.60f, 0.14f, 1.0f},
};
// The quality levels as the bus names them, and the text keys of what the selector shows.
const char* const kQualityNames[] = {"Low", "Medium", "High", "Ultra"};
// Pairs up with kQualityNames by index: entry 2 is "High" there and "ui_quality_high" here. A
// level added to one array has to go in at the same place in the other, or the selector shows one
// level and reports another.
const char* const kQualityLabels[] = {"ui_quality_low", "ui_quality_medium", "ui_quality_high", "ui_quality_ultra"};

constexpr const char* kCanvasName = "Interface";
constexpr float kHudOutline = 4.0f;   // interface units round the game page's texts
constexpr const char* kCardIconRecipe = "card_icons.json";


// Places a pressable picture and stretches the label over all of it, so the text stays centred
// whatever the size. An empty text adds no label child at all. The returned component lives on the
// new object, which is why callers can keep its address.
Button& MakeButton(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                   const std::string& text, Color color, float fontSize = 56) {
    RectTransform& rt = Element(name, parent, position, size);
    Picture(rt, "Button", color, true);
    Button& b = rt.gameObject().AddComponent<Button>();
    if (!text.empty()) Label(FullScreen("Label", rt.transform()), text, fontSize);
    return b;
}

// Dresses a rect that the caller has already anchored, so corner buttons keep their corner. The
// glyph takes 60% of sizeDelta, which is the real size only while the anchors are a single point:
// the 120 by 120 pause button gets a 72 by 72 icon.
Button& IconButton(RectTransform& rt, const char* icon, Color color) {
    Picture(rt, "Button", color, true);
    Button& b = rt.gameObject().AddComponent<Button>();
    RectTransform& glyph = Element("Icon", rt.transform(), {0, 0}, rt.sizeDelta * 0.6f);
    Picture(glyph, icon, kText);
    return b;
}

// A page: a plain object over the whole canvas, shown and hidden by the manager.
GameObject& Page(const char* name, Transform& canvas, bool dimmed) {
    RectTransform& page = FullScreen(name, canvas);
    // A dimmed page's backdrop catches the pointer, so nothing under it can be pressed.
    if (dimmed) Picture(page, nullptr, kDim, true);
    // The page is switched off before the caller adds anything to it, so its content is built
    // under a hidden parent and nothing flashes up before the manager opens the page.
    page.gameObject().SetActive(false);
    return page.gameObject();
}

// The heading hangs from the top edge: it begins 40 below it and is 120 high, so content has to
// start at least 160 down. Its width leaves 40 free on either side, 720 in an 800-wide panel.
// Callers add their rows to the returned rect.
RectTransform& Panel(Transform& page, glm::vec2 size, const std::string& heading, Color headingColor) {
    RectTransform& panel = Element("Panel", page, {0, 0}, size);
    Picture(panel, "Panel", kPanel, true);
    Label(Anchored("Heading", panel.transform(), {0.5f, 1.0f}, {0, -40}, {size.x - 80, 120}), heading, 84,
          headingColor);
    return panel;
}

// Builds three nested rects: the back, an area inset by 4 on each side, and the fill that the
// slider stretches within that area. A bar of 1040 by 44 thus has room for a fill of 1032 by 36.
// The slider sits on the back, so moving or hiding that object takes the whole bar along.
Slider& Bar(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
            Color fill) {
    RectTransform& back = Anchored(name, parent, anchor, position, size);
    Picture(back, "BarBack", {1, 1, 1, 1});
    RectTransform& area = FullScreen("Fill Area", back.transform());
    area.SetOffsetMin({4, 4});
    area.SetOffsetMax({-4, -4});
    RectTransform& fillRect = FullScreen("Fill", area.transform());
    Picture(fillRect, "BarFill", fill);
    Slider& slider = back.gameObject().AddComponent<Slider>();
    slider.fillRect = &fillRect;
    return slider;
}

// The interface manager's option switches: a box with a check mark, and its name.
Toggle& OptionToggle(const std::string& name, Transform& parent, glm::vec2 position, const std::string& text) {
    // Only the box carries the Toggle and takes the press; the row and its label are there for
    // layout. The check mark is handed over as the toggle's graphic, separate from the box, so
    // that the mark can change while the box stays visible.
    RectTransform& row = Element(name, parent, position, {760, 110});
    Label(Anchored("Label", row.transform(), {0.0f, 0.5f}, {0, 0}, {520, 100}), text, 52, kText,
          Alignment::MiddleLeft);
    RectTransform& box = Anchored("Box", row.transform(), {1.0f, 0.5f}, {0, 0}, {100, 100});
    Image& boxImage = Picture(box, "BarBack", {1, 1, 1, 1}, true);
    RectTransform& mark = Element("Check", box.transform(), {0, 0}, {80, 80});
    Image& markImage = Picture(mark, "Check", kAccent);
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &boxImage;
    toggle.graphic = &markImage;
    return toggle;
}

// An on/off switch button of the options panel: a track with a sliding knob, and ON / OFF.
game::UIButtonSwitch& SwitchButton(const std::string& name, Transform& parent, glm::vec2 position,
                                   const std::string& text, const char* eventName, HapticPattern haptic) {
    // Two components share the track: UIButtonSwitch takes the press and reports the state, while
    // UISwitch moves the knob and colours the words. They know nothing of each other here; the On
    // and Off handlers at the end join them.
    RectTransform& row = Element(name, parent, position, {760, 110});
    Label(Anchored("Label", row.transform(), {0.0f, 0.5f}, {0, 0}, {400, 100}), text, 52, kText,
          Alignment::MiddleLeft);
    RectTransform& track = Anchored("Track", row.transform(), {1.0f, 0.5f}, {0, 0}, {300, 100});
    Picture(track, "BarBack", {1, 1, 1, 1}, true);
    // The knob first, so the words draw over it.
    RectTransform& knob = Element("Knob", track.transform(), {-75, 0}, {140, 84});
    Picture(knob, "Button", kAccent);

    // Makes one word with its colour tween. Both words get the same pair of colours, muted at rest
    // and bright when played in, and UISwitch gets each as a separate field so it can drive them
    // apart.
    auto textColour = [&](const char* label, glm::vec2 at, const std::string& word) -> game::TweenColor& {
        RectTransform& rt = Element(label, track.transform(), at, {140, 90});
        Label(rt, word, 40, kMuted);
        auto& colour = rt.gameObject().AddComponent<game::TweenColor>();
        colour.valueIn = kText;
        colour.valueOut = kMuted;
        colour.timeIn = colour.timeOut = 0.15f;
        return colour;
    };
    game::TweenColor& off = textColour("TEXT Off", {-75, 0}, T("ui_off"));
    game::TweenColor& on = textColour("TEXT On", {75, 0}, T("ui_on"));

    auto& slide = knob.gameObject().AddComponent<game::TweenPosition>();
    // "In" is the ON side. The track reaches 150 either way from its centre, so a 140-wide knob at
    // 75 covers 5 to 145 and leaves a rim of 5. The "out" value equals the place the knob was
    // created at, so a switch that has not played yet already looks off.
    slide.valueIn = {75, 0, 0};
    slide.valueOut = {-75, 0, 0};
    slide.timeIn = slide.timeOut = 0.15f;

    auto& look = track.gameObject().AddComponent<game::UISwitch>();
    look.indicator = &slide;
    look.textOn = &on;
    look.textOff = &off;

    auto& button = track.gameObject().AddComponent<game::UIButtonSwitch>();
    button.eventName = eventName;
    button.hapticType = haptic;
    // The handlers run long after this function has returned, so they hold a Ref by value and test
    // it on each call instead of relying on the component still being there.
    Ref<game::UISwitch> lookRef(&look);
    // Without this pair of handlers the switch would still change state, but the knob and the
    // words would not follow it.
    button.On.Add([lookRef] {
        if (lookRef) lookRef->SetState(true);
    });
    button.Off.Add([lookRef] {
        if (lookRef) lookRef->SetState(false);
    });
    return button;
}

// The icons the cards name: every sprite of the card icon recipe.
std::vector<SpritePtr> CardIcons() {
    std::vector<SpritePtr> icons;
    const std::string path = ContentDir() + "/sprites/" + kCardIconRecipe;
    std::ifstream in(path);
    // The third argument turns exceptions off: a file that is missing or is not JSON yields a
    // discarded value. That is why the open is not checked separately and one test below covers
    // both cases.
    nlohmann::json recipe = nlohmann::json::parse(in, nullptr, false);
    if (recipe.is_discarded() || !recipe.contains("sprites") || !recipe["sprites"].is_array()) {
        log::Error("The card icons cannot be listed: " + path + " is missing or malformed");
        // An empty list is a valid result. The interface is still built, with no card icons to
        // pick from.
        return icons;
    }
    for (const auto& entry : recipe["sprites"]) {
        // An entry without a text name is passed over silently; one bad entry does not cost the
        // others their icons.
        if (!entry.contains("name") || !entry["name"].is_string()) continue;
        const std::string name = entry["name"].get<std::string>();
        // A name that the atlas lacks is logged and left out, so the list can be shorter than the
        // recipe. A position in the list therefore says nothing about the position in the recipe.
        if (SpritePtr sprite = ui::GetSprite(name)) icons.push_back(sprite);
        else log::Error("The card icon \"" + name + "\" is not in the sprite atlas");
    }
    return icons;
}

// The order of the children decides who gets a press: the input area lies lowest, the joystick
// area covers its lower half, and the pause button comes last, above both.
void BuildGamePage(game::UIManager& ui, Transform& canvas) {
    GameObject& page = Page("Page Game", canvas, false);
    ui.PageGame = &page;
    Transform& root = page.transform();

    // Presses on the page that nothing above takes go to the input manager.
    RectTransform& input = FullScreen("Input Area", root);
    // With no sprite and a colour of zero the picture is invisible; it exists to give the object a
    // surface that takes presses.
    Picture(input, nullptr, Color(0.0f), true);
    input.gameObject().AddComponent<game::InputManager>();

    // The lower half of the screen steers: the joystick appears under the finger.
    RectTransform& steer = Anchored("Joystick Area", root, {0.5f, 0.0f}, {0, 0}, {1080, 960});
    // The point anchor and the 1080 by 960 size given above are replaced here by anchors that span
    // the full width and the lower half. On a canvas 3413 wide the area becomes 3413 by 960 and
    // not a strip in the middle.
    steer.anchorMin = {0.0f, 0.0f};
    steer.anchorMax = {1.0f, 0.5f};
    // With stretched anchors sizeDelta is added to the anchored span, so the old size has to be
    // cleared or the area would reach far beyond its half.
    steer.sizeDelta = {0, 0};
    Picture(steer, nullptr, Color(0.0f), true);
    RectTransform& stickBack = Element("Joystick Background", steer.transform(), {0, 0}, {300, 300});
    Picture(stickBack, "JoystickBackground", {1, 1, 1, 1});
    // The handle is a child of the background, so it travels along when the background moves to
    // the finger.
    RectTransform& stickHandle = Element("Joystick Handle", stickBack.transform(), {0, 0}, {140, 140});
    Picture(stickHandle, "JoystickHandle", {1, 1, 1, 1});
    auto& stick = steer.gameObject().AddComponent<VariableJoystick>();
    stick.mode = VariableJoystick::Mode::Floating;
    stick.background = &stickBack;
    stick.handle = &stickHandle;

    // The countdown and the coins stand over the field: a dark rim keeps them readable over
    // soldiers, houses and explosions.
    RectTransform& counter = Anchored("TEXT Counter", root, {0.5f, 1.0f}, {0, -90}, {400, 110});
    ui.Counter = &Label(counter, "10:00", 88);
    ui.Counter->outlineWidth = kHudOutline;

    RectTransform& coins = Anchored("Coins", root, {0.0f, 1.0f}, {40, -100}, {300, 80});
    Picture(Anchored("Icon", coins.transform(), {0.0f, 0.5f}, {0, 0}, {70, 70}), "Coin", {1, 1, 1, 1});
    // The number begins 90 in, which is the 70-wide icon plus a gap of 20, and fills the 300-wide
    // row to its end. It is left aligned so that it grows away from the icon.
    ui.CoinNum = &Label(Anchored("TEXT CoinNum", coins.transform(), {0.0f, 0.5f}, {90, 0}, {210, 80}), "0", 56,
                        kText, Alignment::MiddleLeft);
    ui.CoinNum->outlineWidth = kHudOutline;

    RectTransform& pause = Anchored("BTN Pause", root, {1.0f, 1.0f}, {-40, -90}, {120, 120});
    ui.BtnPause = &IconButton(pause, "IconPause", kMuted);
}

void BuildBarGroup(game::UIManager& ui, Transform& canvas) {
    RectTransform& group = FullScreen("Bars", canvas);
    group.gameObject().SetActive(false);
    // The field takes the whole group, experience bar included, so switching it off hides both
    // bars. PlayerHealthGO below is the health row alone.
    ui.UIHealthBar = &group.gameObject();

    ui.ExpBar = &Bar("BAR Exp", group.transform(), {0.5f, 1.0f}, {0, -20}, {1040, 44}, kExp);
    // A sibling added after the bar, with the same anchor, offset and height, so the percentage
    // lies centred over the fill instead of being cut or moved with it.
    ui.ExpText = &Label(Anchored("TEXT Exp", group.transform(), {0.5f, 1.0f}, {0, -20}, {300, 44}), "0%", 34);

    // The countdown takes up 90 to 200 from the top of the canvas, so a row that starts at 220
    // stays clear of it.
    RectTransform& health = Anchored("Health", group.transform(), {0.5f, 1.0f}, {0, -220}, {700, 60});
    ui.PlayerHealthGO = &health.gameObject();
    ui.PlayerHealthBar = &Bar("BAR Health", health.transform(), {0.5f, 0.5f}, {0, 0}, {700, 60}, kHealth);
    ui.PlayerHealthText = &Label(FullScreen("TEXT Health", health.transform()), "0/0", 40);
}

void BuildStartPage(game::UIManager& ui, Transform& canvas) {
    GameObject& page = Page("Page Start", canvas, false);
    ui.PageStart = &page;
    Transform& root = page.transform();
    // A lighter shade than the modal backdrop: 65% of the field's brightness remains, so the
    // battlefield stays visible behind the title.
    Picture(FullScreen("Shade", root), nullptr, Color(0.0f, 0.0f, 0.0f, 0.35f));

    Label(Anchored("TEXT Title", root, {0.5f, 1.0f}, {0, -150}, {1000, 200}), T("ui_title"), 150, kAccent);
    Label(Anchored("TEXT Tagline", root, {0.5f, 1.0f}, {0, -330}, {1000, 80}), T("ui_tagline"), 46);

    RectTransform& options = Anchored("BTN Option", root, {0.0f, 1.0f}, {40, -40}, {120, 120});
    IconButton(options, "IconSettings", kMuted);
    // This field and sBtnStart hold the button's Transform and not its Button component, unlike
    // the Btn fields filled by the other pages.
    ui.sBtnOption = options.transform();

    Button& start = MakeButton("BTN Start", root, {0, 0}, {620, 170}, T("ui_start"), kAccent, 80);
    RectTransform* startRect = start.GetComponent<RectTransform>();
    // MakeButton places its button for the middle of the page. The anchors move to the bottom edge
    // first and the position follows, because anchoredPosition is measured from the anchors: 260
    // now means above the bottom edge at any canvas height.
    startRect->anchorMin = startRect->anchorMax = {0.5f, 0.0f};
    startRect->anchoredPosition = {0, 260};
    ui.sBtnStart = start.transform();

    // Comes after the page has been attached to the canvas: the function looks at the page's
    // parent to find the UIManager.
    BuildUpgradePanels(page);
}

void BuildPausePage(game::UIManager& ui, Transform& canvas) {
    GameObject& page = Page("Page Pause", canvas, true);
    ui.PagePause = &page;
    RectTransform& panel = Panel(page.transform(), {800, 700}, T("ui_paused"), kAccent);
    // The two buttons are 210 apart and 150 high, which leaves a gap of 60 between them.
    ui.BtnResume = &MakeButton("BTN Resume", panel.transform(), {0, 20}, {560, 150}, T("ui_resume"), kAccent);
    ui.BtnQuit = &MakeButton("BTN Quit", panel.transform(), {0, -190}, {560, 150}, T("ui_quit"), kMuted);
}

void BuildOptionPage(game::UIManager& ui, Transform& canvas) {
    GameObject& page = Page("Page Option", canvas, true);
    ui.PageOption = &page;

    // A touch ripple on the backdrop.
    RectTransform& ripple = Element("Click Circle", page.transform(), {0, 0}, {160, 160});
    // Starts with zero alpha, so the ring cannot be seen before the first touch.
    Image& rippleImage = Picture(ripple, "Ring", {1, 1, 1, 0});
    auto& rippleAlpha = ripple.gameObject().AddComponent<game::TweenAlpha>();
    // The tweens run from "out" to "in", so playing them in makes the ring fade from 0.7 to
    // nothing while it grows from 0.3 to 1.4 of its size, 48 to 224 units across. The two times
    // must stay equal, or the ring vanishes early or stands still before it is gone.
    rippleAlpha.valueOut = 0.7f;
    rippleAlpha.valueIn = 0.0f;
    rippleAlpha.timeIn = 0.4f;
    auto& rippleScale = ripple.gameObject().AddComponent<game::TweenScale>();
    rippleScale.valueOut = glm::vec3(0.3f);
    rippleScale.valueIn = glm::vec3(1.4f);
    rippleScale.timeIn = 0.4f;
    auto& circle = ripple.gameObject().AddComponent<game::UIClickCircle>();
    circle.tweenAlpha = &rippleAlpha;
    circle.tweenScale = &rippleScale;
    // The ring lies where the page was touched; if it took presses itself, it would stand between
    // the finger and the backdrop.
    rippleImage.raycastTarget = false;
    // The area component sits on the page object, because that is where the dim picture that
    // receives the presses is.
    auto& area = page.AddComponent<game::UIClickCircleArea>();
    area.clickCircle = &circle;

    // Created after the ripple, so a ring that spreads under the panel is covered by it.
    RectTransform& panel = Panel(page.transform(), {900, 1320}, T("ui_options"), kAccent);
    Transform& p = panel.transform();
    ui.TgSound = &OptionToggle("TG Sound", p, {0, 400}, T("ui_sound_fx"));
    ui.TgMusic = &OptionToggle("TG Music", p, {0, 270}, T("ui_music"));
    ui.TgRedBlood = &OptionToggle("TG Blood", p, {0, 140}, T("ui_blood"));

    auto& options = panel.gameObject().AddComponent<game::UIOptions>();
    // Rows are 110 high and step by 130, which leaves 20 between them. The step from the toggles
    // to the switches is 150, a slightly wider break between the two groups.
    options.buttonSound = &SwitchButton("SW Sound", p, {0, -10}, T("ui_sound"), game::Events::UI_BUTTON_SWITCH_AUDIO,
                                        HapticPattern::Selection);
    options.buttonHaptic = &SwitchButton("SW Haptic", p, {0, -140}, T("ui_haptic"),
                                         game::Events::UI_BUTTON_SWITCH_HAPTIC, HapticPattern::MediumImpact);

    RectTransform& quality = Element("SEL Quality", p, {0, -270}, {760, 110});
    Label(Anchored("Label", quality.transform(), {0.0f, 0.5f}, {0, 0}, {400, 100}), T("ui_quality"), 52, kText,
          Alignment::MiddleLeft);
    RectTransform& qualityButton = Anchored("Button", quality.transform(), {1.0f, 0.5f}, {0, 0}, {300, 100});
    Picture(qualityButton, "Button", kMuted, true);
    auto& selector = qualityButton.gameObject().AddComponent<game::UIButtonSelector>();
    selector.values.assign(std::begin(kQualityNames), std::end(kQualityNames));
    // The labels are translated once, here, and keep the order of the values; the selector needs
    // both lists equally long.
    for (const char* key : kQualityLabels) selector.labels.push_back(T(key));
    selector.eventName = game::Events::UI_BUTTON_SELECTOR_QUALITY;
    selector.hapticType = HapticPattern::Selection;
    selector.textValue = &Label(FullScreen("TEXT Value", qualityButton.transform()), T("ui_quality_medium"), 44);
    options.buttonQuality = &selector;

    ui.BtnOptionClose =
        &MakeButton("BTN Close", p, {0, -500}, {520, 140}, T("ui_close"), kAccent);
}

// Both end pages come from this one function. The last four parameters are references to the
// manager's own fields, so the assignments inside wire the manager directly: for the victory page
// pageField is ui.PageWin and claim is ui.BtnWinClaim.
void BuildEndPage(const char* name, Transform& canvas, const std::string& heading, Color headingColor,
                  const std::string& advert, vk::Ref<GameObject>& pageField, vk::Ref<Text>& coinText,
                  vk::Ref<Button>& claim, vk::Ref<Button>& ads) {
    GameObject& page = Page(name, canvas, true);
    pageField = &page;
    RectTransform& panel = Panel(page.transform(), {860, 980}, heading, headingColor);
    // Below the heading, one column centred in the panel: when the advert button is hidden (used,
    // or no advert service) the claim button closes up under the coins. The interface manager lays
    // the column out when the page opens; switched off, it holds still while the page shows.
    RectTransform& column = FullScreen("Content", panel.transform());
    // Keeps the column below the heading, which ends 160 under the panel's top edge.
    column.SetOffsetMax({0, -160});
    auto& layout = column.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.childAlignment = Alignment::MiddleCenter;
    // The four rows need 80 + 110 + 150 + 150 plus three gaps of 50, 640 in all, and the column is
    // 980 - 160 = 820 high, so 90 stays free above and below. Without the advert button the rest
    // takes 440 and moves in to 190 from each end.
    layout.spacing = 50;
    Transform& p = column.transform();
    Label(Element("TEXT Coins Label", p, {0, 0}, {760, 80}), T("ui_run_coins"), 48);
    RectTransform& coins = Element("Coins", p, {0, 0}, {400, 110});
    Picture(Anchored("Icon", coins.transform(), {0.0f, 0.5f}, {0, 0}, {96, 96}), "Coin", {1, 1, 1, 1});
    coinText = &Label(Anchored("TEXT CoinNum", coins.transform(), {0.0f, 0.5f}, {120, 0}, {280, 110}), "0", 80,
                      kText, Alignment::MiddleLeft);
    // The column stacks its children in the order they are created, so this call has to stay
    // before the claim button for the advert to stand above it.
    Button& adsButton = MakeButton("BTN Ads", p, {0, 0}, {620, 150}, advert, kGood, 52);
    RectTransform& videoIcon = Anchored("Icon", adsButton.transform(), {0.0f, 0.5f}, {30, 0}, {80, 80});
    Picture(videoIcon, "IconVideo", kText);
    ads = &adsButton;
    claim = &MakeButton("BTN Claim", p, {0, 0}, {620, 150}, T("ui_claim"), kAccent);
    // The rows were all created at {0, 0} and would lie on top of each other without this pass. It
    // has to follow the last child, and to come before the layout is switched off.
    layout.Rebuild();
    layout.SetEnabled(false);
}

void BuildCardMenu(game::UIManager& ui, Transform& canvas) {
    RectTransform& menu = FullScreen("Upgrade Menu", canvas);
    Picture(menu, nullptr, kDim, true);
    menu.gameObject().SetActive(false);
    ui.UpgradeMenu = &menu.gameObject();
    Label(Anchored("Heading", menu.transform(), {0.5f, 0.5f}, {0, 480}, {1000, 130}), T("ui_level_up"), 96,
          kAccent);
    Label(Anchored("Hint", menu.transform(), {0.5f, 0.5f}, {0, 380}, {1000, 70}), T("ui_choose_card"), 44);

    constexpr float kCardWidth = 330.0f;
    constexpr float kCardHeight = 620.0f;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The offsets come out as -350, 0 and 350. Three cards of 330 with gaps of 20 are 1030
        // wide, which just fits the 1080 of the reference layout; a wider card or a fourth one
        // would not.
        RectTransform& card = Element("Card " + n, menu.transform(), {(float(i) - 1.0f) * (kCardWidth + 20.0f), -20},
                                      {kCardWidth, kCardHeight});
        // Transparent but pressable: the whole card is the button.
        Image& hit = Picture(card, nullptr, Color(0.0f), true);
        Button& button = card.gameObject().AddComponent<Button>();
        button.targetGraphic = &hit;
        RectTransform& back = FullScreen("Fill Background", card.transform());
        // One full-size picture per tier lies in the background, and just the first is on. They
        // are created in tier order, so child r of the stored transform has the colour kRarity[r];
        // showing a tier means switching these children.
        for (int r = 0; r < 4; ++r) {
            RectTransform& tier = FullScreen("Rarity " + std::to_string(r), back.transform());
            Picture(tier, "Button", kRarity[r]);
            tier.gameObject().SetActive(r == 0);
        }
        // Measured from the card's top, the icon takes 40 to 240, the title 260 to 370 and the
        // description 380 to 600, inside a height of 620. A taller title needs the description
        // moved down as well.
        RectTransform& icon = Anchored("Icon", card.transform(), {0.5f, 1.0f}, {0, -40}, {200, 200});
        Image& iconImage = Picture(icon, nullptr, {1, 1, 1, 1});
        RectTransform& title = Anchored(game::ModelName::UIUpgrade_Title, card.transform(), {0.5f, 1.0f},
                                        {0, -260}, {kCardWidth - 30, 110});
        Text& titleText = Label(title, "", 40);
        RectTransform& description = Anchored(game::ModelName::UIUpgrade_Description, card.transform(),
                                              {0.5f, 1.0f}, {0, -380}, {kCardWidth - 40, 220});
        Text& descriptionText = Label(description, "", 32, kText, Alignment::UpperCenter);

        // Five parallel lists: index i has to mean the same card in each of them, so all five get
        // exactly one entry per pass.
        ui.BtnsUpgrade.push_back(&button);
        ui.FillBackgrounds.push_back(back.transform());
        ui.ImagesUpgrade.push_back(&iconImage);
        ui.Titles.push_back(&titleText);
        ui.Descriptions.push_back(&descriptionText);
    }
}

}  // namespace

// The interface is built in place, once, so it needs no templates of its own. The templates of the
// pooled displays are registered by RegisterDisplayTemplates, which is not called from here.
void RegisterInterfaceTemplates(vk::Engine&) {}

// Sets up the canvas, puts the manager components on it, then lets each builder add its part and
// fill in the manager's fields. Later children draw over earlier ones, so the order of the calls
// is the order of the layers. The UIManager and UIGame components must come first:
// BuildUpgradePanels and BuildInterfaceDisplays look them up on the canvas.
void BuildInterface() {
    GameObject& canvasObject = GameObject::Create(kCanvasName);
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // The design size that all positions in the builders refer to. A 1920 by 1080 window is scaled
    // by 1080 / 1920 = 0.5625, which gives a canvas of about 3413 by 1920: the height is kept and
    // the extra width lies at the sides.
    canvas.referenceResolution = {1080.0f, 1920.0f};
    // The whole portrait layout stays on screen at any window shape: a landscape window adds room
    // at the sides, a taller one above and below, and nothing is pushed over anything else.
    canvas.scaleMode = Canvas::ScaleMode::Expand;
    Transform& root = canvasObject.transform();

    auto& ui = canvasObject.AddComponent<game::UIManager>();
    canvasObject.AddComponent<game::UISourceManager>().UpgradeTextures = CardIcons();
    canvasObject.AddComponent<game::UIGame>();

    BuildGamePage(ui, root);
    BuildBarGroup(ui, root);

    // Area messages and the debug line, over the game but under the pages.
    RectTransform& banner = Anchored("TEXT Node Description", root, {0.5f, 1.0f}, {0, -330}, {1000, 120});
    Text& bannerText = Label(banner, "", 52, kAccent);
    // Starts transparent but keeps the accent colour, so raising the alpha is enough to show a
    // message.
    bannerText.color.a = 0.0f;
    ui.NodeDescription = &bannerText;
    ui.DebugText = &Label(Anchored("TEXT Debug", root, {0.0f, 0.0f}, {20, 20}, {1040, 50}), "", 28, kText,
                          Alignment::LowerLeft);

    // Placed between the bars and the pages, so damage numbers and tips cover the game page but
    // never an open menu.
    BuildInterfaceDisplays(canvasObject);

    BuildStartPage(ui, root);
    BuildPausePage(ui, root);
    BuildOptionPage(ui, root);
    BuildEndPage("Page Win", root, T("ui_victory"), kAccent, T("ui_double"), ui.PageWin, ui.CoinNumWinPage,
                 ui.BtnWinClaim, ui.BtnWinAds);
    BuildEndPage("Page Fail", root, T("ui_defeat"), kHealth, T("ui_revive"), ui.PageFail, ui.CoinNumFailPage,
                 ui.BtnFailClaim, ui.BtnFailAds);
    // Stays the last call, since the cards have to lie over everything built before them.
    BuildCardMenu(ui, root);
}

}  // namespace content::battle
