/*
 * Assembles the opening interface in code: a camera, an app manager and one canvas holding the
 * main page, progress bar, login button and privacy dialog. The widgets are made first, because
 * the opening manager is then handed pointers to the ones it drives. The last step connects the
 * main page's completed fade and the three buttons to methods of that manager. The callbacks only
 * pass events on; the order of the start-up is left to the manager.
 */
#include "content/scenes/opening.h"

#include "content/scenes/canvas_parts.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AppManager.h"
#include "game/core/SceneManagers.h"
#include "game/platform/OpenManager.h"
#include "game/platform/SDKManager.h"
#include "game/tween/TweenAlpha.h"

namespace content::opening {
namespace {

using namespace vk;
using namespace content::canvas;

const Color kBackdrop{0.07f, 0.09f, 0.12f, 1.0f};
const Color kPanel{0.14f, 0.17f, 0.22f, 1.0f};
const Color kAccent{0.95f, 0.62f, 0.15f, 1.0f};
const Color kMuted{0.35f, 0.38f, 0.44f, 1.0f};

constexpr float kPageFadeSeconds = 0.4f;

// The image and the button sit on one object and the label is its child, so moving or hiding the
// button takes the text along. The returned reference is to a component owned by the scene, not by
// the caller.
Button& MakeButton(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size, const std::string& text,
                   Color color) {
    RectTransform& rt = Element(name, parent, position, size);
    rt.gameObject().AddComponent<Image>().color = color;
    Button& b = rt.gameObject().AddComponent<Button>();
    Label(FullScreen("Label", rt.transform()), text, 52);
    return b;
}

// A page that fades in and out in real time; it shows itself when it comes in and hides once out.
game::TweenAlpha& Page(RectTransform& rt) {
    rt.gameObject().AddComponent<CanvasGroup>();
    auto& fade = rt.gameObject().AddComponent<game::TweenAlpha>();
    fade.valueIn = 1.0f;
    fade.valueOut = 0.0f;
    // One value serves both directions, so a page takes 0.4 s to come in and 0.4 s to go out.
    fade.timeIn = fade.timeOut = kPageFadeSeconds;
    fade.activeWhenIn = true;
    fade.disactiveWhenOut = true;
    fade.ignoreTimeScale = true;
    return fade;
}

void Build() {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    Camera& view = camera.AddComponent<Camera>();
    view.backgroundColor = kBackdrop;
    // The manager points at a camera on its own object, so the two go away together.
    camera.AddComponent<game::CameraManager>().main = &view;
    // The player's saved choices hold from the first scene on.
    GameObject::Create("App Manager").AddComponent<game::AppManager>();

    GameObject& canvasObject = GameObject::Create(kCanvas);
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // Sizes below are in these units, not pixels. Expand takes the smaller of the two ratios: a
    // 1920 by 1080 window scales by 1080 / 1920 = 0.5625, so the 1080 units of width cover about
    // 608 pixels.
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.scaleMode = Canvas::ScaleMode::Expand;   // the whole portrait layout on any window
    Transform& root = canvasObject.transform();

    // Children of the canvas are created back to front. The backdrop has to come first and the
    // dialog last, or the dialog would not cover the login button.
    FullScreen("Backdrop", root).gameObject().AddComponent<Image>().color = kBackdrop;

    // The opening page.
    RectTransform& main = FullScreen(kMainArea, root);
    game::TweenAlpha& mainFade = Page(main);
    Label(Element("Title", main.transform(), {0, 420}, {1000, 220}), T("ui_title"), 150, kAccent);
    Label(Element("Tagline", main.transform(), {0, 250}, {1000, 90}), T("ui_tagline"), 48);

    // The progress bar, shown while the start-up runs.
    RectTransform& border = Element(kBarBorder, root, {0, -620}, {760, 44});
    Image& borderImage = border.gameObject().AddComponent<Image>();
    borderImage.color = kMuted;
    RectTransform& mask = Element(kBarMask, border.transform(), {0, 0}, {0, 0});
    // The zero size given above is replaced here by stretching to the border. The offsets must
    // follow, since they are measured from the stretched edges: 6 units on each side leave 748 by
    // 32 inside the 760 by 44 border.
    mask.FillParent();
    mask.SetOffsetMin({6, 6});
    mask.SetOffsetMax({-6, -6});
    Image& maskImage = mask.gameObject().AddComponent<Image>();
    maskImage.color = kAccent;
    maskImage.type = Image::Type::Filled;
    maskImage.fillMethod = Image::FillMethod::Horizontal;
    maskImage.fillOrigin = Image::Left;
    // The fill starts empty and grows from the left; at 0.5 the left 374 of the 748 units would
    // show.
    maskImage.fillAmount = 0.0f;
    // Switching off the border also hides the mask inside it, so the manager needs to activate
    // only this object to show the bar.
    border.gameObject().SetActive(false);

    // The button has the same centre as the bar, so the two overlap whenever both are active. It
    // is left active here, while the bar starts hidden.
    Button& login = MakeButton(kLoginButton, root, {0, -620}, {520, 140}, T("opening_login"), kAccent);

    // The privacy dialog over everything: its backdrop keeps the page below from being pressed.
    RectTransform& dialog = FullScreen(kPrivacyDialog, root);
    game::TweenAlpha& dialogFade = Page(dialog);
    dialog.gameObject().AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    RectTransform& panel = Element("Panel", dialog.transform(), {0, 0}, {900, 1000});
    panel.gameObject().AddComponent<Image>().color = kPanel;
    Label(Element("Heading", panel.transform(), {0, 390}, {800, 100}), T("opening_privacy_heading"), 64, kAccent);
    Text& body = Label(Element("Terms", panel.transform(), {0, 60}, {780, 520}), T("opening_privacy_terms"), 40);
    body.alignment = Alignment::UpperLeft;
    // The two buttons mirror each other about the panel's middle: this one spans x from 30 to 370
    // and the other from -370 to -30, which leaves a gap of 60 units.
    Button& accept = MakeButton(kAcceptButton, panel.transform(), {200, -380}, {340, 130}, T("opening_accept"), kAccent);
    Button& decline = MakeButton(kDeclineButton, panel.transform(), {-200, -380}, {340, 130}, T("opening_decline"), kMuted);

    GameObject::Create(kSdkManager).AddComponent<game::SDKManager>();

    auto& open = GameObject::Create(kOpenManager).AddComponent<game::OpenManager>();
    // These fields are filled after AddComponent returns, so the manager can't use them in work
    // done while it is being added.
    open.mainArea = &mainFade;
    open.privacyDialog = &dialogFade;
    open.loginButton = &login;
    open.barBorder = &borderImage;
    open.barMask = &maskImage;

    // The callbacks hold Refs instead of C++ references because they may run after an object is
    // gone. Each tests its Ref first, so a late event does nothing.
    Ref<game::OpenManager> manager(&open);
    Ref<game::TweenAlpha> dialogRef(&dialogFade);
    mainFade.onInComplete.Add([manager] {
        if (manager) manager->MainPageInCompleted();
    });
    // The manager hears of the consent before the dialog starts to fade. The two checks are
    // separate, so the dialog still closes if the manager no longer exists.
    accept.onClick.Add([manager, dialogRef] {
        if (manager) manager->Agreed();
        if (dialogRef) dialogRef->Out();
    });
    // Unlike accepting, this handler does not fade the dialog out; what follows a refusal is up to
    // the manager.
    decline.onClick.Add([manager] {
        if (manager) manager->DisAgreed();
    });
    login.onClick.Add([manager] {
        if (manager) manager->LoadSDK();
    });
}

}  // namespace

// Build is passed as a function and not called here, so no object of the scene exists until the
// engine runs it.
void Register(vk::Engine& engine) { engine.RegisterScene(kSceneName, Build); }

}  // namespace content::opening
