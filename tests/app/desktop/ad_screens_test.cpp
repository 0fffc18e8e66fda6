/*
 * Checks what the desktop build draws over the game and how presses on it reach the code behind:
 * ads, consent form, rating prompt, colour-safe palette, physics outlines and text scaling. The ad
 * tests put a service hub into a state, have AdScreens build that state into an Overlay, look up
 * named hit areas there and press their middles, then read the hub's recorder or SDK objects.
 * Since an overlay holds only what the last build put in it, a new layout is needed after time
 * steps or presses before looking again. The later tests leave the hub aside and inspect rendered
 * pixels, overlay items, stored preferences or the draw steps of a FrameBuilder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ad_screen_stage.h"
#include "ad_screens.h"
#include "content/font/ui_font.h"
#include "frame_builder.h"
#include "offscreen_renderer.h"
#include "overlay.h"
#include "physics_view.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/text.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/hub_run.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/button.h"
#include "services/rate_us_controller.h"
#include "test_scene.h"

namespace lancer::desktop {
namespace {

using services::testing::HubRun;
constexpr glm::vec2 kScreen{540, 960};  // 1.5 pixels per dp

// Loaded once, on first use, and shared by the tests through a function-local static. The lambda
// uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns a font.
const content::UiFont& Font() {
  static const content::UiFont font = [] {
    auto loaded = content::UiFont::Load();
    EXPECT_TRUE(loaded) << loaded.GetError().message;
    return std::move(loaded).Value();
  }();
  return font;
}

/// The screens of one hub, laid out afresh on demand.
struct Screens {
  // Keeps a reference to the run, so the HubRun must be declared before this object and outlive
  // it.
  explicit Screens(HubRun& hubRun) : run(hubRun), overlay(Font()) {}
  // Refills the one overlay and returns a reference to it. A later Layout() or Press() changes
  // what an earlier reference shows, so finish reading one layout before asking for the next.
  const Overlay& Layout() {
    overlay.Clear();
    screens.Build(run.World().World(), &run.Hub(), kScreen, overlay);
    return overlay;
  }
  /// Presses the middle of the area `name`; false when the screens show no such area.
  bool Press(const std::string& name) {
    // Lays the screens out again first, so a press meets the areas of the current state and not
    // those of an earlier layout. The press itself goes by position, as a pointer's would, and the
    // result is whatever the overlay answers for that point.
    const OverlayHit* hit = Layout().FindHit(name);
    if (!hit) return false;
    return overlay.Press((hit->min + hit->max) * 0.5f);
  }
  HubRun& run;
  AdScreens screens;
  Overlay overlay;
};

TEST(AdScreens, FullScreenAdsGetACloseButtonAfterTheProfilesDelayThatClosesThemThroughTheSdk) {
  struct Case {
    const char* name;
    std::function<void(HubRun&, std::shared_ptr<services::FullScreenAd>&)> show;
    std::function<bool(HubRun&)> onScreen;
    const char* closedService;
    const char* closedKind;
  };
  // Wraps a load call into a `show` function for ads whose Show() takes no argument. The ad
  // parameter is generic because the loaders hand over different ad types. The ad is stored in
  // `held`, which the test loop owns, so it stays alive after the callback returns.
  auto admob = [](auto load) {
    return [load](HubRun& run, std::shared_ptr<services::FullScreenAd>& held) {
      load(run.Hub().AdMob(), [&held](auto ad, std::optional<services::AdError>) {
        held = ad;
        if (ad) ad->Show();
      });
    };
  };
  const Case cases[] = {
      {"admob interstitial",
       admob([](services::AdMobSdk& sdk, auto done) { sdk.LoadInterstitialAd("inter", {}, done); }),
       [](HubRun& run) { return run.Hub().AdMob().AdOnScreen() != nullptr; }, "admob", "closed"},
      {"admob app-open",
       admob([](services::AdMobSdk& sdk, auto done) { sdk.LoadAppOpenAd("open", {}, done); }),
       [](HubRun& run) { return run.Hub().AdMob().AdOnScreen() != nullptr; }, "admob", "closed"},
      {"admob rewarded",
       [](HubRun& run, std::shared_ptr<services::FullScreenAd>& held) {
         // Written out instead of using the helper above, because a rewarded ad's Show() takes an
         // argument.
         run.Hub().AdMob().LoadRewardedAd("reward", {}, [&held](auto ad, std::optional<services::AdError>) {
           held = ad;
           if (ad) ad->Show(nullptr);
         });
       },
       [](HubRun& run) { return run.Hub().AdMob().AdOnScreen() != nullptr; }, "admob", "closed"},
      {"max interstitial",
       [](HubRun& run, std::shared_ptr<services::FullScreenAd>&) {
         // MAX ads are addressed by unit id, so there is no ad object to hold. The ASSERT inside
         // leaves only this lambda; if the ad never gets ready, the on-screen check in the loop is
         // what ends the test.
         services::MaxSdk& max = run.Hub().Max();
         max.LoadInterstitial("max-inter");
         ASSERT_TRUE(run.StepUntil([&] { return max.IsAdReady("max-inter"); }));
         max.ShowAd("max-inter");
       },
       [](HubRun& run) { return run.Hub().Max().AdOnScreen().has_value(); }, "max", "hidden"},
  };
  // Each network's own delay, apart from the other's and from the default.
  services::ServiceProfile profile = services::DefaultServiceProfile();
  // Different values show that each network reads its own setting: with a shared delay, one of the
  // two would offer its button at the wrong time.
  profile.admob.closeButtonSeconds = 1.5;
  profile.max.closeButtonSeconds = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HubRun run(profile);
    Screens screens(run);
    std::shared_ptr<services::FullScreenAd> held;
    c.show(run, held);
    ASSERT_TRUE(run.StepUntil([&] { return c.onScreen(run); }));
    EXPECT_TRUE(screens.Layout().FindHit("creative"));
    // Reads the overlay filled by the Layout() call just above, so both checks and Modal() speak
    // of the same build.
    EXPECT_FALSE(screens.overlay.FindHit("close")) << "close offered at once";
    EXPECT_TRUE(screens.screens.Modal());

    // The button is looked for on both sides of the delay. For AdMob's 1.5 s that is after about
    // 1.0 s (absent) and 1.6 s (present); for MAX's 4 s, after about 3.5 s and 4.1 s.
    const double delay = std::string(c.closedService) == "max" ? profile.max.closeButtonSeconds
                                                               : profile.admob.closeButtonSeconds;
    run.StepSeconds(delay - 0.5);
    EXPECT_FALSE(screens.Layout().FindHit("close"));
    run.StepSeconds(0.6);
    ASSERT_TRUE(screens.Press("close"));
    EXPECT_FALSE(c.onScreen(run));
    // Exactly one closing event under the network's own name for it shows that the press went
    // through the SDK and did not merely take the picture down.
    EXPECT_EQ(run.Hub().Recorder().Find(c.closedService, c.closedKind).size(), 1u);
    EXPECT_TRUE(run.Hub().Recorder().Find(c.closedService, "reward").empty()) << "closed early: no reward";
    EXPECT_FALSE(screens.Layout().FindHit("close"));
    EXPECT_FALSE(screens.screens.Modal());
  }
}

TEST(AdScreens, RewardedAdWatchedToTheEndShowsTheRewardNoticeForAWhile) {
  services::ServiceProfile profile = services::DefaultServiceProfile();
  profile.admob.rewarded.displaySeconds = 2;
  HubRun run(profile);
  Screens screens(run);
  std::shared_ptr<services::RewardedAd> held;
  run.Hub().AdMob().LoadRewardedAd("reward", {}, [&](auto ad, auto) {
    held = ad;
    ad->Show(nullptr);
  });
  ASSERT_TRUE(run.StepUntil([&] { return run.Hub().AdMob().AdOnScreen() != nullptr; }));
  // Each call lays the screens out again, so the texts belong to the hub's state at that moment;
  // the checks between the time steps rely on this.
  auto texts = [&] {
    std::vector<std::string> out;
    for (const OverlayItem& item : screens.Layout().Items()) {
      if (item.shape == OverlayShape::kText) out.push_back(item.text);
    }
    return out;
  };
  auto has = [](const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
  };
  EXPECT_TRUE(has(texts(), "Reward in 2 s"));
  // Steps just past the 2 s display time set above, so the ad has been watched in full. The notice
  // must be up then and gone after a further kNoticeSeconds.
  run.StepSeconds(2.1);
  EXPECT_TRUE(has(texts(), "Reward granted"));
  EXPECT_TRUE(has(texts(), "+1 Reward"));
  run.StepSeconds(AdScreens::kNoticeSeconds);
  EXPECT_FALSE(has(texts(), "Reward granted"));
}

TEST(AdScreens, ConsentFormAnswersReachTheConsentSdk) {
  struct Case {
    const char* name;
    std::vector<std::string> presses;
    std::string purposes;  // 1..11: '+' consented, '-' refused
  };
  // The strings list purposes 1 to 11 from left to right. In the per-purpose case, 1 and 10 are
  // pressed once and end up consented, while 7 is pressed twice and so returns to refused, which
  // gives "+--------+-". In the last case "accept all" overrules the single choice made before it.
  const Case cases[] = {
      {"accept all", {"consent"}, "+++++++++++"},
      {"reject all", {"do not consent"}, "-----------"},
      {"per purpose",
       {"manage options", "purpose 1", "purpose 7", "purpose 7", "purpose 10", "confirm choices"},
       "+--------+-"},
      {"accept all on the options page", {"manage options", "purpose 2", "accept all"}, "+++++++++++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services::ServiceProfile profile = services::DefaultServiceProfile();
    profile.consent.answerMode = "scripted";
    HubRun run(profile);
    Screens screens(run);
    services::ConsentInformation& consent = run.Hub().AdMob().Consent();
    std::shared_ptr<services::ConsentForm> form;
    // The form is loaded from inside the update's callback, so loading starts only once the update
    // has reported back. `form` is filled while StepUntil advances the hub.
    consent.Update({}, [&](auto) { consent.LoadForm([&](auto loaded, auto) { form = loaded; }); });
    ASSERT_TRUE(run.StepUntil([&] { return form != nullptr; }));
    form->Show([](auto) {});
    ASSERT_TRUE(consent.FormWaitingForAnswer());
    for (const std::string& press : c.presses) ASSERT_TRUE(screens.Press(press)) << press;
    EXPECT_FALSE(consent.FormWaitingForAnswer());
    run.StepSeconds(0.1);
    std::string purposes;
    for (int p = 1; p <= services::kTcfPurposeCount; ++p) {
      // A purpose without any recorded answer becomes '?', which matches no expected string, so a
      // missing answer cannot pass for a refusal.
      const std::optional<bool> given = consent.PurposeConsent(p);
      purposes += given ? (*given ? '+' : '-') : '?';
    }
    EXPECT_EQ(purposes, c.purposes);
    EXPECT_FALSE(screens.Layout().FindHit("consent form"));
  }
}

TEST(AdScreens, BannersSitAtTheirPositionsWithTheirDpSizesAndTakeClicks) {
  HubRun run;
  Screens screens(run);
  auto bottom = run.Hub().AdMob().CreateBannerView("bottom-unit", services::AdSize::Banner(),
                                                   services::AdPosition::kBottom);
  auto smart = run.Hub().AdMob().CreateBannerView("smart-unit", services::AdSize::SmartBanner(),
                                                  services::AdPosition::kTop);
  // Loaded like the others and then hidden, at the same edge as the smart banner, to show that a
  // hidden view gets no area on the overlay.
  auto hidden = run.Hub().AdMob().CreateBannerView("hidden-unit", services::AdSize::Banner(),
                                                   services::AdPosition::kTop);
  for (auto* view : {&bottom, &smart, &hidden}) (*view)->LoadAd({});
  hidden->Hide();
  run.Hub().Max().CreateMRec("mrec-unit", services::MaxAdViewPosition::kCentered);
  run.Hub().Max().ShowAdView("mrec-unit");
  ASSERT_TRUE(run.StepUntil([&] {
    auto mrec = run.Hub().Max().AdView("mrec-unit");
    return bottom->IsLoaded() && smart->IsLoaded() && mrec && mrec->loaded;
  }));
  struct Expected {
    const char* hit;
    glm::vec2 min, max;
  };
  // In pixels at 1.5 per dp: 320×50 dp is 480×75, so x runs from (540 − 480) / 2 = 30 to 510 and y
  // from 960 − 75 = 885 to 960. 300×250 dp is 450×375, which starts at (540 − 450) / 2 = 45 and
  // (960 − 375) / 2 = 292.5.
  const Expected expected[] = {
      {"banner Google AdMob bottom-unit", {30, 885}, {510, 960}},  // 320×50 dp, bottom centre
      {"banner Google AdMob smart-unit", {0, 0}, {540, 75}},       // full width, 50 dp on a 640 dp screen
      {"banner AppLovin mrec-unit", {45, 292.5f}, {495, 667.5f}},  // 300×250 dp, centred
  };
  // This refers to the overlay inside `screens`, which the Press() calls further down refill, so
  // the checks on this layout come before them.
  const Overlay& overlay = screens.Layout();
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.hit);
    const OverlayHit* hit = overlay.FindHit(e.hit);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->min.x, e.min.x, 0.01);
    EXPECT_NEAR(hit->min.y, e.min.y, 0.01);
    EXPECT_NEAR(hit->max.x, e.max.x, 0.01);
    EXPECT_NEAR(hit->max.y, e.max.y, 0.01);
  }
  EXPECT_FALSE(overlay.FindHit("banner Google AdMob hidden-unit"));
  EXPECT_FALSE(screens.screens.Modal());

  EXPECT_TRUE(screens.Press("banner Google AdMob bottom-unit"));
  EXPECT_TRUE(screens.Press("banner AppLovin mrec-unit"));
  // One click for each network: neither press was counted twice or credited to the other SDK.
  EXPECT_EQ(run.Hub().Recorder().Find("admob", "click").size(), 1u);
  EXPECT_EQ(run.Hub().Recorder().Find("max", "click").size(), 1u);
  bottom->Destroy();
  EXPECT_FALSE(screens.Layout().FindHit("banner Google AdMob bottom-unit"));
}

TEST(AdScreenPictures, AStagedInterstitialCoversTheGameInThePalettesColours) {
  auto made = OffscreenRenderer::Create(270, 480);
  ASSERT_TRUE(made) << made.GetError().message;
  OffscreenRenderer& renderer = *made.Value();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lancer-ad-screen-picture";
  std::filesystem::remove_all(folder);
  std::unique_ptr<store::PrefsStore> prefs = store::PrefsStore::Open(folder / "prefs.db");
  engine::World world;
  world.SetPrefs(*prefs);
  // Type-erased owners for StageAdScreen to fill. The vector lives to the end of the test, so what
  // it holds outlasts both renderings.
  std::vector<std::shared_ptr<void>> keep;
  ASSERT_TRUE(StageAdScreen(world, content::GameBoot{}, "interstitial", keep));
  services::ServiceHub& hub = world.GetSystem<services::ServiceHub>();

  for (bool colourSafe : {false, true}) {
    SCOPED_TRACE(colourSafe ? "colour-safe" : "standard");
    // A fresh AdScreens for each palette, so nothing carries over from the first pass. The palette
    // is chosen before Build(), which is what puts the coloured items into the overlay.
    AdScreens screens;
    screens.SetColourSafe(colourSafe);
    Overlay overlay(renderer.Font());
    screens.Build(world, &hub, {270, 480}, overlay);
    const FrameImage image = renderer.Render(world, &overlay);
    auto rgb = [&](glm::vec2 at) {
      const std::uint8_t* p = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
      return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    };
    const OverlayItem* install = nullptr;
    for (const OverlayItem& item : overlay.Items()) {
      if (item.shape == OverlayShape::kText && item.text == "Install") install = &item;
    }
    ASSERT_TRUE(install);
    // Left of the label, inside the button.
    const glm::vec3 button = rgb({install->min.x + 14, (install->min.y + install->max.y) * 0.5f});
    const glm::vec4 action = colourSafe ? ColourSafeAdPalette().action : StandardAdPalette().action;
    // The tolerance of 0.03 is about 8 of 255 colour levels.
    EXPECT_NEAR(button.r, action.r, 0.03f);
    EXPECT_NEAR(button.g, action.g, 0.03f);
    EXPECT_NEAR(button.b, action.b, 0.03f);
    // The screen's dark ground, where the game showed its white playfield.
    const glm::vec3 ground = rgb({8, 240});
    // White would sum to 3, so a sum below 0.4 can only come from a nearly black pixel.
    EXPECT_LT(ground.r + ground.g + ground.b, 0.4f);
  }
  prefs.reset();
  std::filesystem::remove_all(folder);
}

/// A game world on a store of its own, removed afterwards.
class StoredWorld {
 public:
  // Clears whatever an earlier run left in the folder, so the store starts without any keys. Tests
  // that expect a key to be unwritten depend on this, as do loops that open the same name once per
  // case.
  explicit StoredWorld(const char* name) : folder_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(folder_);
    prefs_ = store::PrefsStore::Open(folder_ / "prefs.db");
    world_.SetPrefs(*prefs_);
  }
  ~StoredWorld() {
    prefs_.reset();
    std::filesystem::remove_all(folder_);
  }
  engine::World& World() { return world_; }
  store::PrefsStore& Prefs() { return *prefs_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<store::PrefsStore> prefs_;
  engine::World world_;  // goes before the store it writes to
};

TEST(ColourSafePalette, TheSettingsSwitchIsKeptInTheStoreAndOffByDefault) {
  StoredWorld stored("lancer-palette-switch");
  content::BootIntoLevel(stored.World(), content::GameBoot{}, 0, 2);
  engine::GameObject* button = stored.World().FindByName("Palette Button", true);
  engine::GameObject* label = stored.World().FindByName("Palette Label", true);
  engine::GameObject* panel = stored.World().FindByName("SettingPanel", true);
  ASSERT_TRUE(button && label && panel);
  panel->SetActive(true);  // as the settings button opens it
  // The fallback passed to GetInt differs from the value expected of a written key: −1 here shows
  // that nothing is stored yet, and the later reads fall back to 0 when expecting 1 and to 1 when
  // expecting 0. A key that was never written therefore fails those later checks.
  EXPECT_EQ(stored.Prefs().GetInt(content::kColourSafeKey, -1), -1);
  EXPECT_EQ(label->GetComponent<render::Text>()->text, "COLOUR-SAFE: OFF");
  button->GetComponent<ui::Button>()->Click();
  EXPECT_EQ(stored.Prefs().GetInt(content::kColourSafeKey, 0), 1);
  EXPECT_EQ(label->GetComponent<render::Text>()->text, "COLOUR-SAFE: ON");
  button->GetComponent<ui::Button>()->Click();
  EXPECT_EQ(stored.Prefs().GetInt(content::kColourSafeKey, 1), 0);
}

TEST(AdScreens, TheRatingPromptsButtonsReachItsController) {
  struct Case {
    const char* press;
    int rateNow;  // the store's "RateNow" afterwards; -1: not written
  };
  const Case cases[] = {{"star 2", 1}, {"not now", -1}, {"close", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    StoredWorld stored("lancer-rating-prompt");
    content::BootIntoLevel(stored.World(), content::GameBoot{}, 0, 2);
    // Looked up after the boot, and again for each case, because each case boots a world of its
    // own.
    player_services::RateUsController* rate = player_services::RateUsController::Instance.Get();
    ASSERT_TRUE(rate);
    rate->RateUs();
    AdScreens screens;
    Overlay overlay(Font());
    services::ServiceHub& hub = stored.World().GetSystem<services::ServiceHub>();
    screens.Build(stored.World(), &hub, kScreen, overlay);
    ASSERT_TRUE(screens.Modal());
    const OverlayHit* hit = overlay.FindHit(c.press);
    ASSERT_TRUE(hit);
    overlay.Press((hit->min + hit->max) * 0.5f);
    EXPECT_EQ(stored.Prefs().GetInt("RateNow", -1), c.rateNow);
    // Whatever the answer, game time must run at normal speed afterwards.
    EXPECT_EQ(stored.World().GetTime().TimeScale(), 1.0f);
    overlay.Clear();
    // The same AdScreens builds again into the emptied overlay, so an area found now would mean
    // that the prompt is still showing and not that an old hit was left behind.
    screens.Build(stored.World(), &hub, kScreen, overlay);
    EXPECT_FALSE(overlay.FindHit(c.press)) << "the prompt stays up";
  }
}

TEST(ColourSafePalette, RedsAndGreensOfTheLinesBecomeOrangeAndBlueOtherColoursStay) {
  struct Case {
    glm::vec4 in;
    glm::vec4 out;
  };
  // The replacement hue is scaled so that its largest channel equals the largest channel of the
  // input. Green of 0.5 turns into (0.34, 0.71, 0.91) × 0.5 / 0.91, about (0.19, 0.39, 0.5). Alpha
  // passes through unchanged, as the first case shows with 0.5. White, a blue and a near-grey must
  // come back as they went in.
  const Case cases[] = {
      {{0, 1, 0, 0.5f}, {0.34f / 0.91f, 0.71f / 0.91f, 1, 0.5f}},   // the player's aim line
      {{1, 0, 0, 1}, {1, 0.6f / 0.9f, 0, 1}},                       // the computer's
      {{0, 0.5f, 0, 1}, {0.17f / 0.91f, 0.355f / 0.91f, 0.5f, 1}},  // darker keeps its darkness
      {{1, 1, 1, 1}, {1, 1, 1, 1}},
      {{0.2f, 0.3f, 0.9f, 1}, {0.2f, 0.3f, 0.9f, 1}},
      {{0.5f, 0.5f, 0.45f, 1}, {0.5f, 0.5f, 0.45f, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec4 out = FrameBuilder::ColourSafe(c.in);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(out[i], c.out[i], 1e-4f) << "channel " << i << " of case " << &c - cases;
  }
}

TEST(PhysicsView, OutlinesEachColliderInItsKindsColourWhereTheCameraSeesIt) {
  engine::World world;
  // Set to the same size that DrawPhysicsView gets below, so the points projected by the camera
  // and the drawn lines share one pixel grid.
  world.GetSystem<render::Screen>().SetSize(540, 960);
  BuildTestScene(world);
  engine::GameObject& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 0, 1});
  wall.AddComponent<physics::BoxCollider>(glm::vec3(1, 1, 1));
  engine::GameObject& zone = world.CreateObject("Zone");
  zone.GetTransform().SetPosition({1.5f, 0, 1});
  zone.AddComponent<physics::SphereCollider>(0.5f, physics::ColliderDef{.isTrigger = true});
  world.StepFrame(1.0 / 60);

  Overlay overlay(Font());
  DrawPhysicsView(world, {540, 960}, overlay);
  const render::Camera& camera = *render::Camera::Main(world);
  auto pixel = [&](glm::vec3 p) {
    const glm::vec3 s = camera.WorldToScreenPoint(p);
    // The camera's screen points count y from the bottom and the overlay counts it from the top,
    // hence the flip.
    return glm::vec2(s.x, 960 - s.y);
  };
  int boxEdges = 0, triggerSegments = 0;
  for (const OverlayItem& item : overlay.Items()) {
    if (item.shape != OverlayShape::kLine) continue;
    // The two colour tests cannot both match one line: this one needs red below 0.5, the trigger's
    // needs red above 0.9.
    if (item.color.r < 0.5f && item.color.g > 0.9f) {
      ++boxEdges;
      // Every edge of the static box runs between two of its projected corners.
      for (glm::vec2 end : {item.min, item.max}) {
        bool corner = false;
        for (int c = 0; c < 8; ++c) {
          // The three bits of c pick the sides of the unit box centred on (0, 0, 1). For example c
          // = 5 sets bits 1 and 4 and gives (0.5, -0.5, 1.5).
          const glm::vec3 at{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, 1 + (c & 4 ? 0.5f : -0.5f)};
          corner = corner || glm::length(pixel(at) - end) < 0.5f;
        }
        EXPECT_TRUE(corner) << end.x << "," << end.y;
      }
    }
    if (item.color.r > 0.9f && item.color.g > 0.8f && item.color.b < 0.5f) ++triggerSegments;
  }
  // A box has 12 edges. The exact count also shows that no edge is drawn twice and that no other
  // line has this colour.
  EXPECT_EQ(boxEdges, 12);
  EXPECT_EQ(triggerSegments, 48);  // two circles of 24
}

TEST(Overlay, TextsShrinkToStayInsideTheirBoxesAtAnyScale) {
  struct Case {
    const char* text;
    float size;
    float scale;
    glm::vec2 box;
  };
  // The cases meet different limits. The long label has to shrink to a width of 120, while "Short"
  // asks for 20 × 2.5 = 50 in a box only 30 high, so the height holds it back.
  const Case cases[] = {
      {"Fits easily", 10, 1, {300, 40}},
      {"A label far too long for the narrow button it sits on", 20, 1, {120, 40}},
      {"Short", 20, 2.5f, {100, 30}},
      {"Two lines\nof text", 20, 2, {400, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Overlay overlay(Font());
    overlay.SetTextScale(c.scale);
    // Text() returns the font size it settled on, which may be smaller than the size asked for
    // times the scale.
    const float used = overlay.Text({10, 10}, glm::vec2(10, 10) + c.box, c.text, c.size, {1, 1, 1, 1});
    EXPECT_LE(Font().TextWidth(c.text, used), c.box.x + 0.01f);
    EXPECT_LE(used, c.size * c.scale);
    EXPECT_LE(used, c.box.y);
  }
  Overlay overlay(Font());
  overlay.SetTextScale(1.5f);
  // With room to spare nothing shrinks: 20 × 1.5 gives exactly 30.
  EXPECT_FLOAT_EQ(overlay.Text({0, 0}, {400, 100}, "Roomy", 20, {1, 1, 1, 1}), 30);
}

TEST(GameLabels, TextScaleEnlargesTheGamesLabelsAndKeepsEachInsideItsRectangle) {
  const std::string roomy = "LEVEL 3", tight = "COLOUR-SAFE: OFF";
  const float size = 40;
  // `tight` fits its button at scale 1 with a fifth to spare, not at 1.4.
  const glm::vec2 tightBox{Font().TextWidth(tight, size) * 1.2f, 80};
  auto label = [](const std::string& text, glm::vec2 at, glm::vec2 box, float fontSize) {
    render::UiDraw item;
    item.kind = render::UiDrawKind::kText;
    item.position = at;
    item.size = box;
    item.text = text;
    item.fontSize = fontSize;
    return item;
  };
  render::RenderSnapshot snapshot;  // no camera: the UI alone
  // The order matters: the checks below take index 0 for the roomy label and index 1 for the tight
  // one.
  snapshot.ui = {label(roomy, {20, 20}, {500, 200}, size), label(tight, {20, 300}, tightBox, size)};
  struct Bounds {
    // Starts inside out, with min huge and max hugely negative, so the first vertex sets both
    // corners.
    glm::vec2 min{1e9f}, max{-1e9f};
    float Height() const { return max.y - min.y; }
  };
  // Builds a frame at the given scale and measures each atlas-drawn step by the extent of its
  // vertices. This takes one step to be one label; the size checks below fail if labels are
  // merged, split or dropped.
  auto layout = [&](float scale) {
    FrameBuilder builder(Font());
    builder.SetTextScale(scale);
    FramePlan plan;
    builder.Build(snapshot, 540, 960, plan);
    std::vector<Bounds> texts;
    for (const DrawStep& step : plan.steps) {
      if (step.mode != FlatMode::kAtlas) continue;
      Bounds& b = texts.emplace_back();
      for (std::uint32_t v = step.first; v < step.first + step.count; ++v) {
        b.min = glm::min(b.min, glm::vec2(plan.flatVertices[v].position));
        b.max = glm::max(b.max, glm::vec2(plan.flatVertices[v].position));
      }
    }
    return texts;
  };
  const std::vector<Bounds> plain = layout(1), scaled = layout(1.4f);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(scaled.size(), 2u);
  EXPECT_NEAR(scaled[0].Height() / plain[0].Height(), 1.4f, 0.03f) << "room to grow: the full scale";
  // The box is 1.2 times as wide as the text at scale 1, and the margin comes off both sides, so
  // growth stops at 1.2 × (1 − 2 × margin), short of the 1.4 asked for. Height serves as the
  // measure because glyphs grow in both directions together.
  EXPECT_NEAR(scaled[1].Height() / plain[1].Height(), 1.2f * (1 - 2 * FrameBuilder::kLabelMargin), 0.03f)
      << "grown as far as its button allows";
  const glm::vec2 boxMin = snapshot.ui[1].position, boxMax = boxMin + tightBox;
  // The sides get one pixel of slack, while top and bottom must hold exactly.
  EXPECT_GE(scaled[1].min.x, boxMin.x - 1);
  EXPECT_LE(scaled[1].max.x, boxMax.x + 1);
  EXPECT_GE(scaled[1].min.y, boxMin.y);
  EXPECT_LE(scaled[1].max.y, boxMax.y);
}

}  // namespace
}  // namespace lancer::desktop
