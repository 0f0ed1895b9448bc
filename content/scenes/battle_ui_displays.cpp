// The start page's permanent-upgrade panels, and the displays over the battle: floating damage
// numbers and health bars that follow scene objects (both pooled), "+ n" pops, the pop-tip stack
// and the notification banner. The displays run in game time, so they stand still while the game
// is paused.
#include <string>
#include <vector>

#include "content/scenes/battle_parts.h"
#include "content/scenes/canvas_parts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSize.h"
#include "game/ui/UIDamageNum.h"
#include "game/ui/UIDamageNumArea.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHealthBarArea.h"
#include "game/ui/UIHealthBarHUD.h"
#include "game/ui/UIHudArea.h"
#include "game/ui/UIHudItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UINotification.h"
#include "game/ui/UIPopTip.h"
#include "game/ui/UIPopTipItem.h"
#include "game/ui/UISceneAnchor.h"
#include "game/ui/UIUpgradePanels.h"
#include "game/upgrades/PermanentUpgrade.h"

namespace content::battle {
namespace {

using namespace vk;
using namespace content::canvas;

// Each name is used twice, to register a builder and to tell a display which template to create.
// Sharing the constant keeps the two the same.
constexpr const char* kDamageNumTemplate = "UI Damage Number";
constexpr const char* kHealthBarTemplate = "UI Health Bar";
constexpr const char* kHudAddPointTemplate = "UI Hud Add Point";
constexpr const char* kPopTipTemplate = "UI Pop Tip";

const Color kAccent{0.95f, 0.62f, 0.15f, 1.0f};
const Color kMuted{0.32f, 0.36f, 0.44f, 1.0f};
const Color kHealth{0.86f, 0.24f, 0.22f, 1.0f};
// White at 18% alpha, so an unbought step shows as a faint slot that the accent pip can cover.
const Color kPipSlot{1.0f, 1.0f, 1.0f, 0.18f};


// A bar: its slider's fill stretches over the back.
Slider& BarSlider(RectTransform& back, const char* fillName, Color fill) {
    // The inset of 3 leaves a rim of the back visible: a bar 300 by 26 has a fill area of 294 by
    // 20.
    RectTransform& area = FullScreen("Fill Area", back.transform());
    area.SetOffsetMin({3, 3});
    area.SetOffsetMax({-3, -3});
    RectTransform& fillRect = FullScreen(fillName, area.transform());
    Picture(fillRect, "BarFill", fill);
    Slider& slider = back.gameObject().AddComponent<Slider>();
    slider.fillRect = &fillRect;
    // Starts full, and without notifying, so setting up the bar does not count as a change of
    // value.
    slider.SetValueWithoutNotify(1.0f);
    return slider;
}

// The displays' tweens follow the game's clock.
template <class Tween>
Tween& GameTimeTween(GameObject& o) {
    Tween& tween = o.AddComponent<Tween>();
    // Makes the tween follow scaled time, so it stops while the game is paused. Adding a display
    // tween without this helper would skip that setting.
    tween.ignoreTimeScale = false;
    return tween;
}

// --- templates -------------------------------------------------------------------------------

void BuildDamageNumber(GameObject& root) {
    // The template builders receive a bare object. The RectTransform goes on first because the
    // size, the label and the children all hang on it.
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {220, 80};
    auto& number = root.AddComponent<game::UIDamageNum>();
    number.text = &Label(rt, "0", 54);
    number.radius = {10.0f, 40.0f};
    number.emitSpeed = {220.0f, 420.0f};
    number.drag = 3.0f;
}

// A bar over a scene object: the white trail behind the red fill keeps the last value for a
// moment, and the marker at its left end pulses and flashes on a loss.
void BuildHealthBar(GameObject& root) {
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 26};
    // The group covers the bar with all its children, so the bar starts invisible and the fade
    // below shows or hides it as one piece.
    root.AddComponent<CanvasGroup>().alpha = 0.0f;
    Picture(rt, "BarBack", {1, 1, 1, 1});

    RectTransform& trailBack = FullScreen("Trail", root.transform());
    // The trail has a group of its own, so it can fade out while the rest of the bar stays fully
    // visible.
    trailBack.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    Slider& trail = BarSlider(trailBack, "Trail Fill", kText);
    auto& trailFade = GameTimeTween<game::TweenAlpha>(trailBack.gameObject());
    // Playing this tween in makes the trail vanish: it starts opaque at the "out" value and ends
    // at zero 0.6 seconds later. The bar's own fade further down works the other way round.
    trailFade.valueOut = 1.0f;
    trailFade.valueIn = 0.0f;
    trailFade.timeIn = 0.6f;

    // The bar's own fill, drawn over the trail.
    RectTransform& area = FullScreen("Fill Area", root.transform());
    // The same inset as the trail's, so the two fills line up. With the red at 0.75 and the trail
    // still at 1.0, the white shows over the last quarter, 73.5 of the 294 units.
    area.SetOffsetMin({3, 3});
    area.SetOffsetMax({-3, -3});
    RectTransform& fill = FullScreen("Fill", area.transform());
    Picture(fill, "BarFill", kHealth);
    Slider& own = root.AddComponent<Slider>();
    own.fillRect = &fill;
    own.SetValueWithoutNotify(1.0f);

    RectTransform& markerRect = Anchored("Marker", root.transform(), {0.0f, 0.5f}, {-22, 0}, {40, 40});
    Image& marker = Picture(markerRect, "Circle", kText);
    auto& pulse = GameTimeTween<game::TweenScale>(markerRect.gameObject());
    // Playing in runs from the exaggerated state back to rest: the 40-unit marker starts at 60 and
    // shrinks back, while the flash below goes from red to white in the same quarter second.
    pulse.valueOut = glm::vec3(1.5f);
    pulse.valueIn = glm::vec3(1.0f);
    pulse.timeIn = 0.25f;
    auto& flash = GameTimeTween<game::TweenColor>(markerRect.gameObject());
    flash.valueOut = kHealth;
    flash.valueIn = kText;
    flash.timeIn = 0.25f;

    auto& fade = GameTimeTween<game::TweenAlpha>(root);
    // Here "in" means shown. Appearing takes half as long as disappearing, so the bar is there
    // quickly when it is needed and leaves softly.
    fade.valueIn = 1.0f;
    fade.valueOut = 0.0f;
    fade.timeIn = 0.2f;
    fade.timeOut = 0.4f;

    auto& bar = root.AddComponent<game::UIHealthBarHUD>();
    bar.marker = &marker;
    bar.sliderWhite = &trail;
    auto& anchor = root.AddComponent<game::UISceneAnchor>();
    anchor.uiOffset = {0.0f, 10.0f};
}

// "+ n" rising from where it was placed: the label is a child, so its tweens move it away from
// that point.
void BuildHudAddPoint(GameObject& root) {
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {240, 90};
    RectTransform& body = FullScreen("Body", root.transform());
    Text& label = Label(body, "+ 0", 60, kAccent);
    // The three tweens sit on the child that holds the text. On the root they would shift the
    // point the label is meant to rise from.
    GameTimeTween<game::TweenAlpha>(body.gameObject());
    GameTimeTween<game::TweenScale>(body.gameObject());
    GameTimeTween<game::TweenPosition>(body.gameObject());
    auto& item = root.AddComponent<game::UIHudItem>();
    item.text = &label;
    // The label rises through 40 and 90 to 130 units above the root. The first and last steps are
    // transparent, so it fades in where it was placed and is gone at the top. The steps last 0.2,
    // 0.5 and 0.3 seconds, one second in all, and the last needs no time because nothing follows
    // it.
    item.stepInfos = {
        {0.0f, 0.5f, {0, 0}, Ease::OutBack, 0.2f},
        {1.0f, 1.2f, {0, 40}, Ease::OutQuad, 0.5f},
        {1.0f, 1.0f, {0, 90}, Ease::InQuad, 0.3f},
        {0.0f, 0.8f, {0, 130}, Ease::Linear, 0.0f},
    };
}

void BuildPopTip(GameObject& root) {
    RectTransform& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {820, 90};
    // Hidden until its tween plays; the group lets the panel and the text fade together.
    root.AddComponent<CanvasGroup>().alpha = 0.0f;
    Picture(rt, "Panel", {1, 1, 1, 1});
    auto& item = root.AddComponent<game::UIPopTipItem>();
    item.text = &Label(FullScreen("TEXT Tip", root.transform()), "", 46);
    GameTimeTween<game::TweenAlpha>(root);
    GameTimeTween<game::TweenScale>(root);
    GameTimeTween<game::TweenPosition>(root);
}

// --- the start page's panels ------------------------------------------------------------------

struct PanelLayout {
    // The object's name in the scene; the player sees the translated title instead.
    const char* name;
    const char* title;   // text key
    glm::vec2 position;
};

// A panel: its name and the track's description over a row of six pips, one per step bought,
// with a frame shown while it is selected and an arrow while its next step is affordable.
Transform& UpgradePanel(Transform& parent, const PanelLayout& layout) {
    constexpr glm::vec2 kSize{480, 430};
    RectTransform& panel = Element(layout.name, parent, layout.position, kSize);
    Image& back = Picture(panel, "Panel", {1, 1, 1, 1}, true);
    Button& button = panel.gameObject().AddComponent<Button>();
    button.targetGraphic = &back;

    RectTransform& shine = FullScreen(game::ModelName::UIStartMenu_UpgradeShine, panel.transform());
    Picture(shine, "Frame", kAccent);
    shine.gameObject().SetActive(false);

    Label(Anchored("TEXT Title", panel.transform(), {0.5f, 1.0f}, {0, -30}, {400, 80}), T(layout.title), 52, kAccent);
    RectTransform& marker = Anchored(game::ModelName::UIStartMenu_IConUpgrade, panel.transform(), {1.0f, 1.0f},
                                     {-18, -18}, {70, 70});
    Picture(marker, "ArrowUp", {0.30f, 0.85f, 0.40f, 1.0f});
    marker.gameObject().SetActive(false);

    Label(Anchored(game::ModelName::UIStartMenu_UpgradeDescription, panel.transform(), {0.5f, 0.5f}, {0, 10},
                   {420, 180}),
          "", 40, kText, Alignment::MiddleCenter);

    // The empty slots, then the pips over them.
    constexpr float kPipGap = 62.0f;
    // Two rows of the same size and place, one for slots and one for pips. Keeping them apart
    // leaves the pip row with nothing but pips as children, so child i stands for step i.
    RectTransform& slots = Anchored("PRG Back", panel.transform(), {0.5f, 0.0f}, {0, 40}, {380, 60});
    RectTransform& pips = Anchored(game::ModelName::UIStartMenu_PRGFill, panel.transform(), {0.5f, 0.0f}, {0, 40},
                                   {380, 60});
    for (int i = 0; i < game::PermanentUpgrade::kSteps; ++i) {
        // Centres six pips on the row, since 2.5 is the middle of the indices 0 to 5: the offsets
        // run from -155 to 155, and with pips 34 wide the row takes 344 of its 380 units. The 2.5
        // is fixed, so another value of kSteps would push the row off centre.
        const glm::vec2 at{(float(i) - 2.5f) * kPipGap, 0.0f};
        Picture(Element("Slot " + std::to_string(i), slots.transform(), at, {34, 56}), "Pip", kPipSlot);
        RectTransform& pip = Element("Pip " + std::to_string(i), pips.transform(), at, {34, 56});
        Picture(pip, "Pip", kAccent);
        // All pips start off, which reads as no step bought until the panel is refreshed.
        pip.gameObject().SetActive(false);
    }
    return panel.transform();
}

// --- the banner ------------------------------------------------------------------------------

// The banner's entries: what a notification of each type shows.
struct NotificationContent {
    // The key by which an entry is told apart; it is passed on as it stands, while the icon is
    // looked up in the atlas and the text is translated.
    const char* type;
    const char* icon;
    const char* text;   // text key
};
// BuildNotification walks the whole array, so a new type needs just a line here plus its sprite
// and its text.
const NotificationContent kNotifications[] = {
    {"supply", "IconSupply", "notification_supply"},
    {"reinforcements", "IconAlert", "notification_reinforcements"},
    {"tanks", "IconAlert", "notification_tanks"},
};

// Gives an object its own group, hidden at the start, and a fade of equal length in both
// directions. It adds the CanvasGroup itself, so it is meant for objects that have none yet.
game::TweenAlpha& FadeOnly(GameObject& o, float seconds) {
    o.AddComponent<CanvasGroup>().alpha = 0.0f;
    auto& fade = GameTimeTween<game::TweenAlpha>(o);
    fade.timeIn = fade.timeOut = seconds;
    return fade;
}

// The banner pops in as a square with the icon, widens, shows its text, then narrows and fades.
game::UINotification& BuildNotification(Transform& canvas) {
    // The narrow size is a square just big enough for the icon. The whole sequence builds on it:
    // the banner starts there, the widening begins from it and returns to it.
    constexpr glm::vec2 kNarrow{150, 150};
    constexpr glm::vec2 kWide{900, 150};
    RectTransform& banner = Anchored("Notification", canvas, {0.5f, 1.0f}, {0, -470}, kNarrow);
    // With the pivot in the middle the banner pops about its centre and widens evenly, 375 units
    // to each side between 150 and 900. The offset of -470 then refers to the centre, not the top
    // edge.
    banner.pivot = {0.5f, 0.5f};
    Picture(banner, "Panel", {1, 1, 1, 1});
    banner.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    auto& fade = GameTimeTween<game::TweenAlpha>(banner.gameObject());
    fade.timeIn = 0.3f;
    fade.timeOut = 0.4f;
    auto& pop = GameTimeTween<game::TweenScale>(banner.gameObject());
    pop.valueOut = glm::vec3(0.4f);
    pop.valueIn = glm::vec3(1.0f);
    pop.timeIn = 0.4f;
    pop.timeOut = 0.4f;
    // This curve runs a little past full size before it settles, which gives the pop its bounce.
    pop.easeIn = Ease::OutBack;
    auto& widen = GameTimeTween<game::TweenSize>(banner.gameObject());
    widen.valueOut = kNarrow;
    widen.valueIn = kWide;
    widen.timeIn = widen.timeOut = 0.4f;

    // Stretched over the banner rather than sized, so the frame fits at every width while the
    // banner widens.
    RectTransform& highlight = FullScreen("Fill Highlight", banner.transform());
    Picture(highlight, "Frame", kAccent);
    game::TweenAlpha& highlightFade = FadeOnly(highlight.gameObject(), 0.3f);
    highlightFade.triggerOutWhenInComplete = true;   // a flash

    // 25 from the left with a width of 100 is exactly the middle of the 150-wide square. Anchored
    // to the left end, the icon keeps that distance when the banner widens.
    RectTransform& icon = Anchored("Icon", banner.transform(), {0.0f, 0.5f}, {25, 0}, {100, 100});
    Image& iconImage = Picture(icon, nullptr, {1, 1, 1, 1});

    // Begins where the narrow square ends and reaches to 850 of the 900. In the narrow state the
    // text would hang outside the banner, so it has a fade of its own and stays hidden until there
    // is room.
    RectTransform& textArea = Anchored("Area Text", banner.transform(), {0.0f, 0.5f}, {150, 0}, {700, 130});
    game::TweenAlpha& textFade = FadeOnly(textArea.gameObject(), 0.3f);
    Text& text = Label(FullScreen("TEXT Notification", textArea.transform()), "", 48, kText, Alignment::MiddleLeft);

    RectTransform& indicator = Anchored("Area Indicator", banner.transform(), {0.5f, 0.0f}, {0, 8}, {600, 8});
    Picture(indicator, "BarFill", kAccent);
    game::TweenAlpha& indicatorFade = FadeOnly(indicator.gameObject(), 0.3f);

    // The component gets the parts on child objects as fields. The fade, pop and widen tweens are
    // not handed over; they sit on the same object as the component.
    auto& notification = banner.gameObject().AddComponent<game::UINotification>();
    notification.icon = &iconImage;
    notification.text = &text;
    notification.fillHighlight = &highlightFade;
    notification.areaText = &textFade;
    notification.areaIndicator = &indicatorFade;
    for (const NotificationContent& n : kNotifications)
        notification.notificationInfos.push_back({n.type, ui::GetSprite(n.icon), T(n.text), nullptr});
    return notification;
}

}  // namespace

void RegisterDisplayTemplates(vk::Engine& engine) {
    // The engine keeps each builder under its name, so this has to run before a display first
    // creates something from that name.
    engine.RegisterTemplate(kDamageNumTemplate, BuildDamageNumber);
    engine.RegisterTemplate(kHealthBarTemplate, BuildHealthBar);
    engine.RegisterTemplate(kHudAddPointTemplate, BuildHudAddPoint);
    engine.RegisterTemplate(kPopTipTemplate, BuildPopTip);
}

// Runs on a start page that already hangs under the canvas, because the last step goes from the
// page to its parent to find the UIManager.
void BuildUpgradePanels(vk::GameObject& startPage) {
    RectTransform& area = FullScreen("Permanent Upgrades", startPage.transform());
    auto& panels = area.gameObject().AddComponent<game::UIUpgradePanels>();
    Transform& root = area.transform();

    // Two columns 500 apart and two rows 460 apart; panels of 480 by 430 leave gaps of 20 and 30.
    // The order matters, as the entries are matched to the fields below by index alone.
    const PanelLayout layouts[4] = {
        {"Panel FirePower", "pu_track_firepower", {-250, 310}},
        {"Panel Survive", "pu_track_survive", {250, 310}},
        {"Panel Weapon", "pu_track_weapon", {-250, -150}},
        {"Panel Support", "pu_track_support", {250, -150}},
    };
    panels.PanelFirePower = &UpgradePanel(root, layouts[0]);
    panels.PanelSurvive = &UpgradePanel(root, layouts[1]);
    panels.PanelWeaponAdd = &UpgradePanel(root, layouts[2]);
    panels.PanelSupportingForce = &UpgradePanel(root, layouts[3]);

    // The buy button: "UPGRADE" and the price in coins.
    RectTransform& buy = Element("BTN Upgrade", root, {0, -470}, {560, 130});
    Image& buyBack = Picture(buy, "Button", {0.30f, 0.72f, 0.38f, 1.0f}, true);
    buy.gameObject().AddComponent<Button>().targetGraphic = &buyBack;
    // From left to right the button holds the word from 30 to 300, the coin from 310 to 380 and
    // the price from 390 to 550, in a width of 560. A longer translation of the word has to fit
    // into its 270.
    Label(Anchored("Label", buy.transform(), {0.0f, 0.5f}, {30, 0}, {270, 110}), T("pu_buy"), 52, kText,
          Alignment::MiddleLeft);
    Picture(Anchored("Icon", buy.transform(), {0.0f, 0.5f}, {310, 0}, {70, 70}), "Coin", {1, 1, 1, 1});
    Label(Anchored(game::ModelName::UIStartMenu_UpgradeTextGold, buy.transform(), {0.0f, 0.5f}, {390, 0},
                   {160, 110}),
          "X0", 52, kText, Alignment::MiddleLeft);
    // Hidden at first, as no panel is selected when the page is built.
    buy.gameObject().SetActive(false);
    panels.sBtnUpgrade = buy.transform();

    // The saved coins, top right.
    RectTransform& coins = Anchored("Coin UI", root, {1.0f, 1.0f}, {-40, -50}, {320, 100});
    Picture(Anchored("Icon", coins.transform(), {1.0f, 0.5f}, {0, 0}, {80, 80}), "Coin", {1, 1, 1, 1});
    // Right aligned and ending 100 from the edge, 20 short of the coin, so a growing number
    // extends to the left and the coin stays in place.
    Label(Anchored(game::ModelName::UIStartMenu_CoinNum, coins.transform(), {1.0f, 0.5f}, {-100, 0}, {220, 100}),
          "0", 60, kText, Alignment::MiddleRight);
    panels.sCoinUI = coins.transform();

    // The manager names the same objects for the scene's wiring.
    if (Transform* canvas = startPage.transform().Parent())
        if (auto* manager = canvas->gameObject().GetComponent<game::UIManager>()) {
            // Copied after all the fields above are set. If the parent carries no UIManager, this
            // is skipped without a message and just the UIUpgradePanels component is wired.
            manager->PanelFirePower = panels.PanelFirePower;
            manager->PanelSurvive = panels.PanelSurvive;
            manager->PanelWeaponAdd = panels.PanelWeaponAdd;
            manager->PanelSupportingForce = panels.PanelSupportingForce;
            manager->sBtnUpgrade = panels.sBtnUpgrade;
            manager->sCoinUI = panels.sCoinUI;
        }
}

void BuildInterfaceDisplays(vk::GameObject& canvas) {
    Transform& root = canvas.transform();
    auto* ui = canvas.GetComponent<game::UIGame>();
    // Reported but not fatal: the areas are built all the same, and only the wiring at the end is
    // left out.
    if (!ui) log::Error("The interface displays need the interface root on \"" + canvas.Name() + "\"");

    // The areas are siblings, so their order is their depth: health bars lowest, damage numbers
    // over them, then the pops, the tips and the banner.
    RectTransform& bars = FullScreen("Area Health Bars", root);
    auto& barArea = bars.gameObject().AddComponent<game::UIHealthBarArea>();
    barArea.healthBarPrefab = kHealthBarTemplate;

    RectTransform& numbers = FullScreen("Area Damage Numbers", root);
    numbers.gameObject().AddComponent<game::UIDamageNumArea>().damageNumPrefab = kDamageNumTemplate;

    RectTransform& hud = FullScreen("Area Hud", root);
    auto& hudArea = hud.gameObject().AddComponent<game::UIHudArea>();
    // Pairs a kind of pop with the template it is made from; another kind needs its own entry here
    // and a registered template.
    hudArea.prefabInfos.push_back({game::UIHudArea::Type::AddPoint, kHudAddPointTemplate});

    // Tips rise from under the countdown: in, held, pushed up by the next, gone.
    RectTransform& tips = Anchored("Pop Tips", root, {0.5f, 1.0f}, {0, -700}, {820, 90});
    // Puts the middle of a tip 700 below the top edge, so that it scales about its centre.
    tips.pivot = {0.5f, 0.5f};
    auto& popTip = tips.gameObject().AddComponent<game::UIPopTip>();
    popTip.addTime = 0.4f;
    popTip.timeStep = 0.25f;
    popTip.popTipItemPrefab = kPopTipTemplate;
    // The offsets are relative to the stack's position: a tip comes in from 60 below, rests at 0,
    // is pushed to 100 and leaves at 200. Tips are 90 high, so the push of 100 moves an older tip
    // clear of the new one.
    popTip.stepInfos = {
        {0.0f, 0.8f, {0, -60}, 0.0f},
        {1.0f, 1.0f, {0, 0}, 2.5f},
        {0.8f, 0.9f, {0, 100}, 2.0f},
        {0.0f, 0.8f, {0, 200}, 0.0f},
    };

    game::UINotification& notification = BuildNotification(root);

    // The root receives the displays only now that all of them exist, so it never holds a
    // half-wired set.
    if (ui) {
        ui->areaHealthBar = &barArea;
        ui->areaHud = &hudArea;
        ui->popTip = &popTip;
        ui->notification = &notification;
    }
}

}  // namespace content::battle
