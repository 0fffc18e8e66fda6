/*
 * Turns the `prefs` command line into one operation on a settings file. Parsing and running are
 * separate steps: the subcommand callbacks and options only fill a PrefsRequest, and RunPrefs
 * later acts on its action string. Requests that can be refused from their arguments alone are
 * turned away before the store is opened. After that, a store held only in memory ends the run,
 * and a change counts as done only once Flush succeeds.
 */
#include "prefs_command.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/json/utf8_dump.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"
#include "platform/util/text.h"

namespace lancer::cli {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// The three names are the ones `set --type` accepts, so a type shown by `list` can be passed back.
std::string TypeName(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) return "int";
        if constexpr (std::is_same_v<T, float>) return "float";
        return "string";
      },
      value);
}

std::string Text(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return v;
        if constexpr (std::is_same_v<T, float>) return ShortestText(v);
        if constexpr (std::is_same_v<T, std::int32_t>) return std::to_string(v);
      },
      value);
}

// nlohmann::json keeps floating-point numbers as double, so a float is widened here, while Text
// formats the float itself.
nlohmann::json Json(const Value& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

// Accepts the text only when from_chars consumes all of it: "1.5" passes, "1.5x" stops early, ""
// and "1e50" set an error. "inf" and "nan" do parse, which is why RunPrefs also asks for isfinite.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end;
}

// Callers return this status before any Set, Delete or Flush call, which is what keeps the message
// true.
int Unusable(const store::PrefsStore& prefs, std::ostream& err) {
  err << "the settings store " << prefs.File().string() << " is unusable (" << prefs.UnusableReason()
      << "); nothing was read or changed\n";
  return 1;
}

}  // namespace

CLI::App& AddPrefsCommand(CLI::App& app, PrefsRequest& request) {
  CLI::App& prefs =
      *app.add_subcommand("prefs", "Show or change the player's stored settings")->require_subcommand(1);
  // The callback runs during parsing, after this function has returned, and holds references, so
  // `request` must outlive the parse. The subcommand's name becomes the action: renaming one means
  // changing the comparisons in RunPrefs too.
  auto action = [&request](CLI::App& sub) {
    sub.callback([&request, &sub] { request.action = sub.get_name(); });
    return &sub;
  };
  CLI::App* list = action(*prefs.add_subcommand("list", "Every key with its type and value"));
  list->add_flag("--json", request.json, "Print one JSON object instead of lines");
  CLI::App* get =
      action(*prefs.add_subcommand("get", "Print one value; exit status 1 when the key is missing"));
  get->add_option("key", request.key, "Key, e.g. CurrentLevelNo")->required();
  CLI::App* set = action(*prefs.add_subcommand("set", "Store one value and flush it"));
  set->add_option("key", request.key, "Key, e.g. CurrentLevelNo")->required();
  set->add_option("value", request.value, "Value")->required();
  // Other types are turned away while parsing; RunPrefs has no branch for them and would flush
  // without setting anything.
  set->add_option("--type", request.type, "Stored type")
      ->check(CLI::IsMember({"int", "float", "string"}))
      ->capture_default_str();
  CLI::App* remove = action(*prefs.add_subcommand("delete", "Remove one key"));
  remove->add_option("key", request.key, "Key")->required();
  CLI::App* clear = action(*prefs.add_subcommand("clear", "Remove every key: the next start is a first run"));
  clear->add_flag("--yes", request.yes, "Confirm");
  return prefs;
}

int RunPrefs(const PrefsRequest& request, const std::filesystem::path& dataDir, std::ostream& out,
             std::ostream& err) {
  const std::filesystem::path file = dataDir / store::kPrefsFileName;
  // Comes before Open, so an unconfirmed clear never reaches the store.
  if (request.action == "clear" && !request.yes) {
    err << "clear removes every stored setting in " << file.string() << "; add --yes to do it\n";
    return 1;
  }
  if (request.action == "set") {
    // Check the value before touching the store, so a typo changes nothing.
    const std::optional<std::int32_t> asInt = ParseInt32(request.value);
    float asFloat = 0;
    if (request.type == "int" && !asInt) {
      err << "'" << request.value << "' is not a 32-bit integer\n";
      return 2;
    }
    if (request.type == "float" && (!ParseFloat(request.value, asFloat) || !std::isfinite(asFloat))) {
      err << "'" << request.value << "' is not a finite decimal number\n";
      return 2;
    }
    auto prefs = store::PrefsStore::Open(file);
    if (prefs->IsInMemory()) return Unusable(*prefs, err);
    // The checks above guarantee that asInt holds a value when the type is int; for the other
    // types it may be empty.
    if (request.type == "int") prefs->SetInt(request.key, *asInt);
    if (request.type == "float") prefs->SetFloat(request.key, asFloat);
    if (request.type == "string") prefs->SetString(request.key, request.value);
    return prefs->Flush() ? 0 : 1;
  }

  auto prefs = store::PrefsStore::Open(file);
  // An empty list or "no key" from a store that could not be read would be a wrong answer.
  if (prefs->IsInMemory()) return Unusable(*prefs, err);
  if (request.action == "list") {
    if (request.json) {
      nlohmann::json all = nlohmann::json::object();
      for (const auto& [key, value] : prefs->Values()) all[key] = Json(value);
      bool replaced = false;
      out << json::DumpUtf8(all, 2, &replaced) << "\n";
      // Goes to `err` so that `out` carries nothing but the JSON object.
      if (replaced) err << "note: some keys or values are not valid UTF-8; U+FFFD stands for their bytes\n";
    } else {
      for (const auto& [key, value] : prefs->Values())
        out << key << "\t" << TypeName(value) << "\t" << Text(value) << "\n";
    }
    return 0;
  }
  // One lookup serves both get and delete; clear ignores it.
  const auto found = prefs->Values().find(request.key);
  if (request.action == "get") {
    if (found == prefs->Values().end()) {
      err << "no key '" << request.key << "' in " << file.string() << "\n";
      return 1;
    }
    out << Text(found->second) << "\n";
    return 0;
  }
  if (request.action == "delete") {
    if (found == prefs->Values().end()) {
      err << "no key '" << request.key << "' in " << file.string() << "\n";
      return 1;
    }
    prefs->DeleteKey(request.key);
    return prefs->Flush() ? 0 : 1;
  }
  // Only a confirmed clear is meant to get this far, so a new action must return above this line.
  prefs->DeleteAll();
  return prefs->Flush() ? 0 : 1;
}

}  // namespace lancer::cli
