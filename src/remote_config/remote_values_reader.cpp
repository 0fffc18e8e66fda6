/*
 * Applies remote values JSON to a RemoteValuesLoad tree through the table from
 * RemoteValuesLoadTable. Incoming text is parsed and its root checked before the tree is touched,
 * so a refusal leaves no partial change. The shipped document takes the same table walk, but is
 * parsed once and kept.
 */
#include "remote_config/remote_values_reader.h"

#include <cassert>
#include <string>

#include "platform/json/parse.h"
#include "platform/log/log.h"
#include "remote_config/default_remote_values.h"
#include "remote_config/remote_values_tables.h"

namespace lancer::remote_config {

ReadOutcome ReadRemoteValues(std::string_view text, RemoteValuesLoad& tree) {
  ReadOutcome outcome;
  json::ParseError where;
  Result<nlohmann::json> parsed = json::Parse(text, json::Limits{}, &where);
  if (!parsed) {
    outcome.issues.Add({json::IssueKind::kRefused, "", parsed.GetError().message, ""});
    log::Error("Remote values document refused, nothing changed: " + parsed.GetError().message);
    return outcome;
  }
  if (!parsed.Value().is_object()) {
    // Parsing succeeded, so the text holds a non-blank character and the search cannot return
    // npos. For "\n [1]" it yields offset 2, the bracket.
    const json::TextPosition at = json::LineColumn(text, text.find_first_not_of(" \t\r\n"));
    const std::string message = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                                ": the root is " + json::DescribeValue(parsed.Value()) + ", not an object";
    outcome.issues.Add({json::IssueKind::kRefused, "", message, ""});
    log::Error("Remote values document refused, nothing changed: " + message);
    return outcome;
  }
  RemoteValuesLoadTable().ReadOver(tree, parsed.Value(), outcome.issues);
  // Set even if single values were rejected; callers that need a fully accepted document must also
  // look at issues.
  outcome.applied = true;
  for (const json::Issue& issue : outcome.issues.Issues()) {
    if (issue.kind != json::IssueKind::kUnknownKey)
      log::Warning("Remote values document: " + issue.ToString());
  }
  return outcome;
}

std::string_view DefaultRemoteValuesDocument() {
  return kDefaultRemoteValuesJson;
}

namespace {

const nlohmann::json& ShippedDocument() {
  static const nlohmann::json parsed = [] {
    Result<nlohmann::json> result = json::Parse(DefaultRemoteValuesDocument());
    assert(result.Ok() && result.Value().is_object() && "the shipped document must parse");
    // With asserts compiled out, a document that fails to parse becomes an empty object, which
    // names no field and so changes nothing.
    return result.Ok() ? std::move(result).Value() : nlohmann::json::object();
  }();
  return parsed;
}

}  // namespace

void ReadShippedRemoteValues(RemoteValuesLoad& tree) {
  json::Diagnostics issues;
  // Unknown keys count as issues here too, so a shipped key without a table entry trips the assert
  // below.
  RemoteValuesLoadTable().ReadOver(tree, ShippedDocument(), issues);
  assert(issues.Empty() && "the shipped document must read cleanly");
}

RemoteValuesLoad DefaultRemoteValuesLoad() {
  static const RemoteValuesLoad shipped = [] {
    // Fields the shipped document leaves out keep the values this declaration gives them.
    RemoteValuesLoad tree;
    ReadShippedRemoteValues(tree);
    return tree;
  }();
  return shipped;
}

}  // namespace lancer::remote_config
