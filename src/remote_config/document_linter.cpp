/*
 * Checks a remote values document in two passes over the same parsed JSON and gathers what they
 * find in one report. The first pass runs the program's own table-driven reader on a throwaway
 * record, which brings out key, type and range problems. The second walks the same table and
 * compares text values with fixed vocabularies and the MAX id format. Text that does not parse, or
 * a root that is not an object, ends the check before either pass. The report's status is set
 * last, from whether the passes left issues.
 */
#include "remote_config/document_linter.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/json/parse.h"
#include "platform/json/value_reader.h"
#include "remote_config/remote_values_load.h"
#include "remote_config/remote_values_tables.h"

namespace lancer::remote_config {
namespace {

using Vocabulary = std::vector<std::string_view>;

// Matching against these lists is exact, including case, so "max" or "admob" is reported.
const Vocabulary kNetworkTags{"Admob", "MAX"};
const Vocabulary kBannerSizes{"Banner", "Adaptive", "Smart", "Collapsible"};
const Vocabulary kScreenPositions{"TopLeft",     "TopCenter",  "TopRight",     "CenterLeft", "Center",
                                  "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
// The size test must come first: with a text shorter than the suffix the subtraction would wrap
// around and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One kind of text field: which fields it covers, what it accepts, and what the program does otherwise.
struct TextRule {
  bool (*covers)(std::string_view path, std::string_view key);
  // A reference, so the vocabulary must outlive the rule; the vectors above live as long as the
  // program.
  const Vocabulary& vocabulary;
  std::string_view what;
  std::string (*otherwise)(std::string_view path, std::string_view key);
};

// CheckText takes the first rule that covers a key, so the order matters once two rules overlap.
// The "Type" suffix brings in AdBreakBannerType and AdBreakSqaureBannerType along with the plain
// AdType keys.
const std::array<TextRule, 3> kTextRules{{
    {[](std::string_view, std::string_view key) { return key == "AdType" || EndsWith(key, "Type"); },
     kNetworkTags, "network tag",
     [](std::string_view path, std::string_view) -> std::string {
       // App-open placements take anything but "MAX" as AdMob; every other family takes anything but
       // "Admob" as MAX.
       return StartsWith(path, "AppOpen.") ? "it selects AdMob" : "it selects MAX";
     }},
    {[](std::string_view, std::string_view key) { return key == "AdSize" || key == "BannerAdSize"; },
     kBannerSizes, "banner size",
     [](std::string_view, std::string_view) -> std::string { return "AdMob shows a standard banner"; }},
    {[](std::string_view, std::string_view key) {
       // Both spellings are real keys: the square-banner records use SqaureBannerPosition and the
       // ad-break record SquareBannerPosition. Dropping either would leave its values unchecked.
       return key == "BannerPosition" || key == "SqaureBannerPosition" || key == "SquareBannerPosition";
     },
     kScreenPositions, "screen position",
     [](std::string_view, std::string_view key) -> std::string {
       return key == "BannerPosition"
                  ? "AdMob places the banner top-left (top while banners are collapsible) "
                    "and MAX top-centre"
                  : "AdMob and MAX place the square banner top-left";
     }},
}};

// Dumping through the JSON library adds the quotes and escapes inner quotes and line breaks, so an
// odd value still reads as one piece in the message.
std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
}

std::string ListOf(const Vocabulary& vocabulary) {
  std::string list;
  for (std::string_view word : vocabulary) list += (list.empty() ? "" : ", ") + Quoted(word);
  return list;
}

// Uppercase digits fail as well: "0123456789abcdef" passes, "0123456789ABCDEF" does not.
bool IsMaxId(std::string_view id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// `path` is the full dotted path and `key` its last part. MAX ids are recognised by path, the rest
// by key, and a text covered by no rule, such as an AdMob id, passes unchecked. A value yields at
// most one issue.
void CheckText(const std::string& path, std::string_view key, std::string_view value,
               json::Diagnostics& out) {
  if (StartsWith(path, "AdIds.MaxIds.")) {
    // An empty id keeps the controller's configured one, so only a filled-in id can be wrong.
    if (!value.empty() && !IsMaxId(value)) {
      out.Add({json::IssueKind::kUnknownValue, path,
               Quoted(value) + " is not a MAX ad unit id (16 lowercase hexadecimal digits)", ""});
    }
    // Returns even for a good id, so ids never reach the vocabulary rules.
    return;
  }
  for (const TextRule& rule : kTextRules) {
    if (!rule.covers(path, key)) continue;
    if (std::find(rule.vocabulary.begin(), rule.vocabulary.end(), value) != rule.vocabulary.end()) return;
    out.Add({json::IssueKind::kUnknownValue, path,
             Quoted(value) + " is not a " + std::string(rule.what) + " (" + ListOf(rule.vocabulary) + "); " +
                 rule.otherwise(path, key),
             json::NearestKey(value, rule.vocabulary)});
    return;
  }
}

// Walks the document along the tables; keys and types are the reader's business.
void CheckValues(const nlohmann::json& object, const json::TableShape& shape, const std::string& path,
                 json::Diagnostics& out) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const auto index = shape.IndexOf(it.key());
    // The reader has already reported unknown keys in the first pass; reporting them here would
    // list them twice.
    if (!index) continue;
    const json::FieldShape& field = shape.Fields()[*index];
    // The path grows with each level: "AdIds", then "AdIds.MaxIds", then
    // "AdIds.MaxIds.MaxBannerId", which is the form the prefix tests in CheckText and the rules
    // rely on.
    const std::string fieldPath = path.empty() ? it.key() : path + "." + it.key();
    // A value whose JSON type does not fit its field matches neither branch and is passed over.
    // Descent follows record fields of the table, not whatever nesting the document has.
    if (field.kind == json::FieldKind::kRecord && it.value().is_object()) {
      CheckValues(it.value(), *field.table, fieldPath, out);
    } else if (field.kind == json::FieldKind::kString && it.value().is_string()) {
      CheckText(fieldPath, it.key(), it.value().get_ref<const std::string&>(), out);
    }
  }
}

LintReport Lint(const Result<nlohmann::json>& parsed, std::string_view refusalPrefix) {
  LintReport report;
  if (!parsed) {
    report.status = LintReport::Status::kUnreadable;
    report.issues.Add(
        {json::IssueKind::kRefused, "", std::string(refusalPrefix) + parsed.GetError().message, ""});
    return report;
  }
  const nlohmann::json& document = parsed.Value();
  // A root such as [] was read successfully, so it ends as kProblems through the issue added here,
  // not as kUnreadable.
  if (!document.is_object()) {
    report.issues.Add({json::IssueKind::kRefused, "",
                       "document refused: the root is " + json::DescribeValue(document) +
                           ", not an object; the program changes nothing",
                       ""});
  } else {
    // Filled and thrown away; the read is done for the issues it reports, so the lint agrees with
    // what the reader itself accepts.
    RemoteValuesLoad scratch;
    RemoteValuesLoadTable().ReadOver(scratch, document, report.issues);
    CheckValues(document, RemoteValuesLoadTable(), "", report.issues);
  }
  report.status = report.issues.Empty() ? LintReport::Status::kClean : LintReport::Status::kProblems;
  return report;
}

}  // namespace

LintReport LintRemoteValues(std::string_view text) {
  return Lint(json::Parse(text), "document refused: ");
}

// ParseFile names the file in its errors.
LintReport LintRemoteValuesFile(const std::filesystem::path& file) {
  return Lint(json::ParseFile(file), "");
}

}  // namespace lancer::remote_config
