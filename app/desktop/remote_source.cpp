/*
 * Checks where a configuration payload is to come from and writes that choice into the service
 * profile. Both functions tell a URL from a path with the same test, so a value is used as the
 * kind it was checked as.
 */
#include "remote_source.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/services/configuration_service.h"

namespace lancer::desktop {
namespace {

bool IsUrl(const std::string& value) {
  return value.find("://") != std::string::npos;
}

}  // namespace

std::optional<std::string> CheckRemoteSource(const std::string& value) {
  if (value.empty()) return "no file or URL given";
  if (IsUrl(value)) return services::CheckPayloadUrl(value);
  std::error_code error;
  if (std::filesystem::is_directory(value, error)) return "a folder, not a file";
  // Opening a FIFO would wait for a writer before the window opens; a device never ends.
  const std::filesystem::file_status status = std::filesystem::status(value, error);
  // A path whose status cannot be read, such as a missing file, passes on to the open below, which
  // supplies the system's reason.
  if (!error && !std::filesystem::is_regular_file(status)) return "not a regular file";
  std::ifstream file(value, std::ios::binary);
  if (!file) {
    std::string reason = "cannot read the file (";
    reason.append(std::strerror(errno)).append(")");
    return reason;
  }
  return std::nullopt;
}

void UseRemoteSource(services::ConfigServiceProfile& config, const std::string& value) {
  if (IsUrl(value)) {
    config.payloadSource = "url";
    config.payloadUrl = value;
    return;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(value, error);
  config.payloadSource = "file";
  // If the working folder cannot be determined, the path stays as it was given.
  config.payloadFile = (error ? std::filesystem::path(value) : absolute).string();
}

}  // namespace lancer::desktop
