#pragma once
// Reading remote values documents over the record tree.

#include <string_view>

#include "platform/json/diagnostics.h"
#include "remote_config/remote_values_load.h"

namespace lancer::remote_config {

/// What one read did.
struct ReadOutcome {
  /// False when the text was refused whole (not JSON, root not an object, over 1 MiB, nested deeper than
  /// 32 levels): the tree is exactly as before.
  bool applied = false;
  /// Every problem met: the refusal, wrong types and ranges, unknown keys.
  json::Diagnostics issues;
};

/// Reads `text` over `tree`: keys that name a field set it, nested objects are read into the nested
/// records, absent keys keep their values, unknown keys are ignored. The text is parsed completely
/// before anything is applied. Logs a refusal as an error with line and column, and each value of the
/// wrong type or out of range (which leaves its field as it was) as a warning with its key path.
/// Unknown keys are not logged: `lancer config check` reports them. Main thread only (it logs).
ReadOutcome ReadRemoteValues(std::string_view text, RemoteValuesLoad& tree);

/// The document shipped in the binary: the values the hub holds before any remote document arrives.
std::string_view DefaultRemoteValuesDocument();

/// Reads the shipped document over `tree`. The document never changes, so it is parsed once per
/// process and this costs only the walk over the tree.
void ReadShippedRemoteValues(RemoteValuesLoad& tree);

/// A tree holding the shipped document (a copy of one built once).
RemoteValuesLoad DefaultRemoteValuesLoad();

}  // namespace lancer::remote_config
