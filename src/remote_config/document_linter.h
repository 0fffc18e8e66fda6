#pragma once
// Checks a remote values document for live-ops before it is published: everything the reader would
// refuse or skip, and texts the program would not understand as meant.

#include <filesystem>
#include <string_view>

#include "platform/json/diagnostics.h"

namespace lancer::remote_config {

struct LintReport {
  enum class Status {
    kClean,       ///< nothing to say
    kProblems,    ///< read, with problems listed in `issues`
    kUnreadable,  ///< the file cannot be read, is not JSON, or is over the size or depth limit
  };
  Status status = Status::kClean;
  json::Diagnostics issues;
};

/// Everything wrong with `text` as a remote values document, each with its key path: a refusal, unknown
/// keys with the nearest known key, wrong types and ranges, network tags, banner sizes and screen
/// positions outside their vocabularies (with what the program will do instead), and MAX ad unit ids that
/// are not 16 lowercase hexadecimal digits. Does not log.
LintReport LintRemoteValues(std::string_view text);
/// The same for a file; an unreadable file is kUnreadable with the reason.
LintReport LintRemoteValuesFile(const std::filesystem::path& file);

}  // namespace lancer::remote_config
