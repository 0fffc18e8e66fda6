/*
 * Draws a debug window over the running game with Dear ImGui, laying it out anew from live state
 * on each visible frame. Input goes through ProcessEvent, whose result tells the caller whether to
 * keep an event from the game. Draw gathers the service feed and frame times, then fills the
 * window through Services, Store and Level. The feed and the time history are carried from frame
 * to frame, and both are capped. ImGui's context is global state, so every other call here must
 * fall between a successful Create and the destructor.
 */
#include "inspector.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "ads/networks/device_ram_check.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/ram_manager.h"
#include "ads/placements/remote_values.h"
#include "lancer/player_arrow_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/text.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"
#include "remote_config/remote_values_tables.h"

namespace lancer::desktop {
namespace {

// All kept lines are submitted on each frame that shows the feed, so a larger cap costs layout
// time.
constexpr std::size_t kFeedLines = 300;
// At 60 frames a second, 240 entries cover the last 4 seconds.
constexpr std::size_t kFrameHistory = 240;

/// A JSON document as a tree of nodes; leaves show their values.
void JsonTree(const char* label, const nlohmann::json& value) {
  // Containers recurse and leaves end the recursion. With the label "a", the array [5, 7] shows as
  // "a (2)" and, once opened, as "[0]: 5" and "[1]: 7".
  if (value.is_object() || value.is_array()) {
    // Children are visited only while the node is open, so a closed branch costs one row however
    // large it is. A closed node pushes nothing, which is why TreePop sits inside this branch.
    if (ImGui::TreeNode(label, "%s (%zu)", label, value.size())) {
      std::size_t index = 0;
      for (auto it = value.begin(); it != value.end(); ++it, ++index) {
        std::string key;
        // key() works only on an object's iterator and throws on an array's, so array elements are
        // labelled by position.
        if (value.is_object()) {
          key = it.key();
        } else {
          key.append("[").append(std::to_string(index)).append("]");
        }
        ImGui::PushID(static_cast<int>(index));
        JsonTree(key.c_str(), *it);
        ImGui::PopID();
      }
      ImGui::TreePop();
    }
    return;
  }
  // dump() keeps JSON notation, so the string "5" shows its quotes and the number 5 has none.
  ImGui::BulletText("%s: %s", label, value.dump().c_str());
}

void Flag(const char* name, bool value) {
  ImGui::TextColored(value ? ImVec4(0.4f, 0.9f, 0.5f, 1) : ImVec4(0.6f, 0.6f, 0.65f, 1), "%s %s",
                     value ? "[x]" : "[ ]", name);
}

void ObjectTree(const engine::GameObject& object) {
  const engine::Transform& transform = object.GetTransform();
  const int children = transform.ChildCount();
  // The address scopes the ID, while the node's own ID is the fixed word "object". Siblings with
  // the same name therefore open separately, and a renamed object stays open.
  ImGui::PushID(&object);
  // A leaf has no arrow but still reports itself open, so the TreePop below runs for it too.
  const ImGuiTreeNodeFlags flags = children == 0 ? ImGuiTreeNodeFlags_Leaf : 0;
  // The grey covers this row only: it is popped before the children are drawn, and each child
  // tests its own state. Push and pop must see the same answer, or ImGui's style stack loses its
  // balance.
  if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.55f, 1));
  const bool open = ImGui::TreeNodeEx("object", flags, "%s", object.Name().c_str());
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  if (open) {
    for (int c = 0; c < children; ++c) ObjectTree(transform.Child(c).GetGameObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

}  // namespace

std::unique_ptr<Inspector> Inspector::Create(SDL_Window* window, void* glContext, std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written next to the player's files
  ImGui::StyleColorsDark();
  // Each failure path undoes what has started so far, newest first, so a caller who gets null has
  // nothing to release.
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    error = "ImGui's SDL2 backend did not start";
    ImGui::DestroyContext();
    return nullptr;
  }
  // This line heads ImGui's own shaders, so the current context must accept desktop GLSL 3.30.
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "ImGui's OpenGL 3 backend did not start";
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor.
  return std::unique_ptr<Inspector>(new Inspector());
}

Inspector::~Inspector() {
  // Reverse order of Create. The OpenGL backend deletes its GL objects here, so the GL context
  // must still be current, and ImGui's context goes last because both backends use it while
  // shutting down.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool Inspector::ProcessEvent(const SDL_Event& event) {
  // Forwarded even while hidden, so ImGui also hears of a key released or a pointer moved before
  // the window opens.
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (!visible_) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      // ImGui works this flag out in NewFrame, so the answer reflects the last drawn frame, not
      // this very event.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void Inspector::Draw(engine::World& world, services::ServiceHub* hub, const FrameTimings& timings) {
  // The feed keeps running while hidden, so opening the inspector shows what came before.
  if (hub) {
    for (const services::ServiceRecord& record : hub->Recorder().RecordsSince(feedCursor_)) {
      char time[32];
      // Padding to 8 characters lines up the feed: 12.5 becomes "   12.50".
      std::snprintf(time, sizeof time, "%8.2f", record.realTime);
      feed_.push_back(std::string(time) + "  " + record.service + " " + record.kind + " " +
                      record.fields.dump());
      // One line goes in and at most one comes out, so the feed holds no more than 300 after each
      // record.
      if (feed_.size() > kFeedLines) feed_.pop_front();
    }
  }
  // Recorded before the visibility test, so the plot already has its history when the window
  // opens.
  frameHistory_.push_back(static_cast<float>(timings.frame));
  if (frameHistory_.size() > kFrameHistory) frameHistory_.pop_front();
  if (!visible_) return;
  ++framesShown_;

  // The backends go first because they supply the display size, elapsed time and input that
  // ImGui::NewFrame reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  // With no settings file to restore from, this position and size apply when the window first
  // appears in a run; afterwards the user's own placement holds.
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({io.DisplaySize.x * 0.9f, io.DisplaySize.y * 0.6f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.88f);
  // Begin returns false when the window is collapsed, which skips the contents, but End has to be
  // called either way.
  if (ImGui::Begin("Inspector (F1)")) {
    if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) {
      // PlotLines takes one contiguous array, which a deque does not provide.
      const std::vector<float> history(frameHistory_.begin(), frameHistory_.end());
      // A 20 ms frame gives 1000 / 20 = 50 fps; a frame time of zero shows 0 instead of dividing
      // by it.
      ImGui::Text("frame %.2f ms (%.0f fps)  step %.2f ms  plan %.2f ms  draw %.2f ms", timings.frame,
                  timings.frame > 0 ? 1000.0 / timings.frame : 0.0, timings.step, timings.plan, timings.draw);
      ImGui::Text("physics %.2f ms in %d fixed step%s  (the rest of the step: %.2f ms)", timings.physics,
                  timings.physicsSteps, timings.physicsSteps == 1 ? "" : "s", timings.step - timings.physics);
      // The fixed scale of 0 to 50 ms keeps heights comparable over time: 25 ms is half the plot.
      ImGui::PlotLines("##frames", history.data(), static_cast<int>(history.size()), 0, "frame ms", 0, 50,
                       {0, 40});
      ImGui::Text("scene \"%s\", %zu objects, time scale %.2f", world.ActiveSceneName().c_str(),
                  world.ObjectCount(), static_cast<double>(world.GetTime().TimeScale()));
    }
    // Without a hub the remote values, memory and feed sections disappear too, since they are all
    // laid out in Services.
    if (hub) Services(world, *hub);
    Store(world);
    Level(world);
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Inspector::Services(engine::World& world, services::ServiceHub& hub) {
  if (const ads::RemoteValues* values = ads::RemoteValues::Instance.Get()) {
    if (ImGui::CollapsingHeader("Remote values")) {
      ImGui::Text("source: config service \"%s\"%s", hub.Profile().configService.payloadSource.c_str(),
                  values->LoadFireBaseJson ? ", Firebase on top" : "");
      // The table is written to JSON again on each frame while this header is open, so edits to
      // the live values show at once.
      JsonTree("document", remote_config::RemoteValuesLoadTable().Write(values->LoadRemoteValues));
    }
    if (ImGui::CollapsingHeader("Hub: switches, timers, placements")) {
      Flag("TestAds", values->TestAds);
      Flag("All_AppOpen_Status", values->All_AppOpen_Status);
      Flag("All_Banners_Status", values->All_Banners_Status);
      Flag("All_SquareBanners_Status", values->All_SquareBanners_Status);
      Flag("All_Intersitial_Status", values->All_Intersitial_Status);
      Flag("All_Rewarded_Status", values->All_Rewarded_Status);
      Flag("Show_Banner_FailOver_Ads", values->Show_Banner_FailOver_Ads);
      Flag("Show_Intersitial_FailOver_Ads", values->Show_Intersitial_FailOver_Ads);
      Flag("Show_Rewarded_FailOver_Ads", values->Show_Rewarded_FailOver_Ads);
      Flag("CheckInternet", values->CheckInternet);
      Flag("Is_FreeMode", values->Is_FreeMode);
      Flag("ShowAdNow", values->ShowAdNow);
      ImGui::Text("delay ad timer %.1f / %.1f s%s", static_cast<double>(values->currentTimeDelayAdTimer),
                  static_cast<double>(values->timeToCompleteDelayAdTimer),
                  values->timerStartedDelayAdTimer ? " (running)" : "");
      ImGui::Text("initial ad timer %.1f s", static_cast<double>(values->timeToComplete_InitialAdTimer));
      ImGui::Text(
          "placements: app open \"%s\", banner \"%s\", square \"%s\", interstitial \"%s\", rewarded \"%s\"",
          values->AppOpen_PlacementName.c_str(), values->Banner_PlacementName.c_str(),
          values->SquareBanner_PlacementName.c_str(), values->Intersitital_PlacementName.c_str(),
          values->Rewarded_PlacementName.c_str());
    }
  }
  if (ImGui::CollapsingHeader("Ad controllers")) {
    if (const ads::GoogleAdMobController* admob = ads::GoogleAdMobController::Instance.Get()) {
      Flag("AdMob isAdmobBannerLoaded", admob->isAdmobBannerLoaded);
      Flag("AdMob isShowingAppOpenAd", admob->isShowingAppOpenAd);
      Flag("AdMob ShowingAd", admob->ShowingAd);
    }
    if (const ads::MaxMediationController* max = ads::MaxMediationController::Instance.Get()) {
      Flag("MAX MAXSdkInitialized", max->MAXSdkInitialized);
      Flag("MAX BannerLoaded", max->BannerLoaded);
      Flag("MAX isBannerShowing", max->isBannerShowing);
    }
    // Both dumps are built whenever the header is open, even if their trees are closed, because
    // the argument is evaluated before JsonTree tests the node.
    JsonTree("AdMob ad inspector", hub.AdMob().InspectorDump());
    JsonTree("MAX mediation debugger", hub.Max().MediationDebuggerDump());
  }
  if (ImGui::CollapsingHeader("Memory panel and gate")) {
    if (const ads::DeviceRamCheck* gate = ads::DeviceRamCheck::Instance.Get()) {
      ImGui::Text("total %.0f MiB (needs %.0f), available %.0f MiB (needs %.0f): %s",
                  static_cast<double>(gate->totalMemoryMB), static_cast<double>(gate->deviceMemNeeded),
                  static_cast<double>(gate->availableMemoryMB), static_cast<double>(gate->No_Ads_Threshold),
                  gate->Ram_Ok ? "ads allowed" : "no full-screen ads");
    }
    // The panel's own texts, as the memory panel shows them on a phone.
    for (const ads::RamManager* panel : world.FindObjectsByType<ads::RamManager>(true)) {
      // Iterates over pointers to the four references, so none of them is copied.
      for (const engine::Ref<render::Text>* text :
           {&panel->TotalRAM, &panel->AvailableRAM, &panel->RAMNeeded, &panel->RAMThreshold}) {
        // A reference with no target gives null, and its line is left out.
        if (const render::Text* shown = text->Get()) ImGui::TextUnformatted(shown->text.c_str());
      }
    }
  }
  if (ImGui::CollapsingHeader("Analytics and services feed")) {
    ImGui::BeginChild("feed", {0, 220}, true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& line : feed_) ImGui::TextUnformatted(line.c_str());
    // Follows new lines only when already scrolled to the bottom, so someone reading older lines
    // is not pulled away.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
  }
}

void Inspector::Store(engine::World& world) {
  const store::PrefsStore& prefs = world.Prefs();
  // Fetched before the header is tested because the title shows the count, so this runs on each
  // visible frame even when the section is closed.
  const std::vector<store::StoreEntry> entries = prefs.Entries();
  char title[64];
  // ImGui takes the ID only from what follows "###", so the section stays open when the key count
  // in its title changes.
  std::snprintf(title, sizeof title, "Store (%zu keys)###store", entries.size());
  if (!ImGui::CollapsingHeader(title)) return;
  if (prefs.IsInMemory()) {
    ImGui::TextWrapped("in memory, not saved: %s", prefs.UnusableReason().c_str());
  } else {
    ImGui::TextWrapped("%s", prefs.File().string().c_str());
  }
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                     ImGuiTableFlags_Resizable | ImGuiTableFlags_SizingStretchProp;
  // EndTable may be called only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("store", 3, kFlags)) return;
  ImGui::TableSetupColumn("key");
  ImGui::TableSetupColumn("type");
  ImGui::TableSetupColumn("value (* not flushed yet)");
  ImGui::TableHeadersRow();
  for (const store::StoreEntry& entry : entries) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(entry.key.c_str());
    ImGui::TableNextColumn();
    // The end pointer gives the length, so the type text needs no terminating zero.
    ImGui::TextUnformatted(entry.type.data(), entry.type.data() + entry.type.size());
    ImGui::TableNextColumn();
    ImGui::Text("%s%s", entry.pending ? "* " : "", entry.value.c_str());
  }
  ImGui::EndTable();
}

void Inspector::Level(engine::World& world) {
  if (ImGui::CollapsingHeader("Lancers")) {
    for (lancer::lancers::PlayerArrowController* lancer :
         world.FindObjectsByType<lancer::lancers::PlayerArrowController>()) {
      ImGui::PushID(lancer);
      // The computer flag wins: a lancer with both flags set is labelled "(computer)", not
      // "(clone)".
      if (ImGui::TreeNode("lancer", "%s%s", lancer->GetGameObject().Name().c_str(),
                          lancer->isAIObj ? " (computer)" : (lancer->isCloneObj ? " (clone)" : ""))) {
        Flag("isAiming", lancer->isAiming);
        Flag("isTweening", lancer->isTweening);
        Flag("isLaunched", lancer->isLaunched);
        Flag("isBlend", lancer->isBlend);
        Flag("blockLeft", lancer->blockLeft);
        Flag("blockRight", lancer->blockRight);
        Flag("isFireEffect", lancer->isFireEffect);
        Flag("isElectricEffect", lancer->isElectricEffect);
        Flag("isAimLocked", lancer->isAimLocked);
        Flag("isIceLocked", lancer->isIceLocked);
        ImGui::Text("enemies this shot %d, swing timer %.2f s", lancer->enemyCounterInOnShot,
                    static_cast<double>(lancer->timer));
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
  }
  if (ImGui::CollapsingHeader("Objects")) {
    for (const engine::GameObject* object : world.Objects()) {
      // The list is flat, so only objects without a parent start a tree; the others are reached
      // through their parents and are not shown twice.
      if (!object->GetTransform().Parent()) ObjectTree(*object);
    }
  }
}

}  // namespace lancer::desktop
