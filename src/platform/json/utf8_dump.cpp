#include "platform/json/utf8_dump.h"

namespace lancer::json {

std::string DumpUtf8(const nlohmann::json& value, int indent, bool* replaced) {
  if (replaced != nullptr) *replaced = false;
  try {
    // Valid text is the common case; the strict dump tells whether anything had to be replaced.
    return value.dump(indent);
  } catch (const nlohmann::json::type_error&) {
    if (replaced != nullptr) *replaced = true;
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace lancer::json
