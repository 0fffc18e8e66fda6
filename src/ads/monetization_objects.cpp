/*
 * Builds the object tree behind ads, analytics, remote values and player services in a given
 * world, and connects its parts by reference. Shared controllers go on the root first, then each
 * panel gets its own child object, and references are assigned as soon as both ends exist. Panels
 * that appear on demand start inactive, while the objects that hold the components referring to
 * them start active. The RemoteValues component comes last because it needs the controllers made
 * at the top.
 */
#include "ads/monetization_objects.h"

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/interstitial_ad_handler.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/net_check_panel.h"
#include "ads/networks/net_checker_user.h"
#include "ads/networks/ram_manager.h"
#include "ads/placements/ad_break_handler.h"
#include "ads/placements/ad_break_panel_handler.h"
#include "ads/placements/interstitial_panel_handler.h"
#include "ads/placements/remote_values.h"
#include "analytics/adjust_handler.h"
#include "analytics/ga_events.h"
#include "analytics/level_time_calculation.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "remote_config/firebase_handler.h"
#include "remote_config/remote_config.h"
#include "services/currency_manager.h"
#include "services/gdpr_work.h"
#include "services/rate_us_controller.h"

namespace lancer::ads {
namespace {

// The active flag is set before the caller adds a component, so components join an object that is
// already in its starting state.
engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const char* name, bool active) {
  engine::GameObject& child = world.CreateObject(name, &parent.GetTransform());
  child.SetActive(active);
  return child;
}

}  // namespace

// The returned root belongs to the tree created in `world`. Each call creates another complete
// tree, as nothing here looks for an existing one.
engine::GameObject& BuildMonetizationObjects(engine::World& world, const MonetizationOptions& options) {
  engine::GameObject& root = world.CreateObject("Monetization");

  // `client`, `admob` and `max` are kept because later components must point to these same
  // instances: the currency manager takes both ad controllers, and the hub takes all three.
  auto& client = root.AddComponent<remote_config::RemoteConfig>();
  root.AddComponent<remote_config::FirebaseHandler>();
  auto& admob = root.AddComponent<GoogleAdMobController>();
  auto& max = root.AddComponent<MaxMediationController>();
  root.AddComponent<DeviceRamCheck>();
  root.AddComponent<analytics::AdjustHandler>();
  root.AddComponent<analytics::LevelTimeCalculation>();
  root.AddComponent<analytics::GAEvents>();

  // The interstitial loading panel, shown by the placements and hidden by its countdown or the
  // controllers.
  auto& panelHolder = root.AddComponent<InterstitialAdHandler>();
  engine::GameObject& loadingPanel = Child(world, root, "InterstitialLoadingPanel", false);
  panelHolder.InterBreakPanel = loadingPanel;
  auto& loadingCountdown = loadingPanel.AddComponent<InterstitialPanelHandler>();
  // Only the panel itself is created switched off. Its image and text are created on, so they need
  // no switching of their own.
  loadingCountdown.FillerImage =
      Child(world, loadingPanel, "FillerImage", true).AddComponent<render::Image>();
  loadingCountdown.timerText = Child(world, loadingPanel, "TimerText", true).AddComponent<render::Text>();

  // The free-mode ad-break cycle and its panel, which counts down before the ad-break interstitial.
  engine::GameObject& adBreak = Child(world, root, "AdBreak", true);
  // The cycle sits on the active parent and the countdown on the inactive panel, so the component
  // holding the panel reference is not on the object being hidden.
  auto& adBreakCycle = adBreak.AddComponent<AdBreakPanelHandler>();
  engine::GameObject& adBreakPanel = Child(world, adBreak, "AdBreakPanel", false);
  adBreakCycle.AdBreakPanel = adBreakPanel;
  auto& adBreakCountdown = adBreakPanel.AddComponent<AdBreakHandler>();
  adBreakCountdown.FillerImage =
      Child(world, adBreakPanel, "FillerImage", true).AddComponent<render::Image>();
  adBreakCountdown.TimerCountNumber =
      Child(world, adBreakPanel, "TimerCountNumber", true).AddComponent<render::Text>();

  // The panel is created before the checker so that the checker can be given its reference at
  // once. They are siblings, which lets the panel start inactive while the checker starts active.
  engine::GameObject& noInternet = Child(world, root, "NoInternetPanel", false);
  noInternet.AddComponent<NetCheckPanel>();
  engine::GameObject& netChecker = Child(world, root, "NetChecker", true);
  netChecker.AddComponent<NetCheckerUser>().NoInternet = noInternet;

  // The memory figures, filled once shortly after start (the desktop inspector shows them).
  engine::GameObject& memoryPanel = Child(world, root, "RamPanel", true);
  auto& memoryFigures = memoryPanel.AddComponent<RamManager>();
  memoryFigures.TotalRAM = Child(world, memoryPanel, "TotalRAM", true).AddComponent<render::Text>();
  memoryFigures.AvailableRAM = Child(world, memoryPanel, "AvailableRAM", true).AddComponent<render::Text>();
  memoryFigures.RAMNeeded = Child(world, memoryPanel, "RAMNeeded", true).AddComponent<render::Text>();
  memoryFigures.RAMThreshold = Child(world, memoryPanel, "RAMThreshold", true).AddComponent<render::Text>();

  engine::GameObject& coins = Child(world, root, "Coins", true);
  auto& coinText = Child(world, coins, "CoinsText", true).AddComponent<render::Text>();
  auto& currency = coins.AddComponent<player_services::CurrencyManager>();
  currency.CurrencyText = coinText;
  currency.MAXManager = max;
  currency.AdmobManager = admob;

  // Google's consent flow runs once, when this object starts at application start-up.
  Child(world, root, "GDPR", true).AddComponent<player_services::GDPRWork>();

  // The prompt panel is the controller object's first child.
  engine::GameObject& rateUs = Child(world, root, "RateUs", true);
  Child(world, rateUs, "RateUsPanel", false);
  rateUs.AddComponent<player_services::RateUsController>();

  // The caller's hook runs after the hub has its three references and the rest of the tree exists,
  // so it can use or replace them. An empty hook is skipped and leaves the hub as wired here.
  auto& hub = root.AddComponent<RemoteValues>();
  hub.m_RemoteConfig = client;
  hub.AdmobManager = admob;
  hub.MAXManager = max;
  if (options.configure) options.configure(hub);
  return root;
}

}  // namespace lancer::ads
