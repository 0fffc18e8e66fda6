#pragma once
// `--remote FILE|URL`: where the configuration service's payload comes from, in place of the source
// the service profile names.

#include <optional>
#include <string>

#include "platform/services/service_profile.h"

namespace lancer::desktop {

/// Why `value` cannot be a payload source (a URL of another scheme than http or https or without a host,
/// a file that cannot be read), or nothing; the reason does not repeat the value. A value with "://" is
/// a URL, anything else a file path.
std::optional<std::string> CheckRemoteSource(const std::string& value);

/// Points `config` at `value` (checked above): "url" with `payloadUrl`, or "file" with `payloadFile` as
/// an absolute path, so that the fetch finds it whatever the working folder is by then.
void UseRemoteSource(services::ConfigServiceProfile& config, const std::string& value);

}  // namespace lancer::desktop
