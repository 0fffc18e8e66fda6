/*
 * Registers a text-valued option whose callback parses the number itself and passes it on only if
 * the whole text is a valid seed.
 */
#include "seed_option.h"

#include <charconv>
#include <system_error>

namespace lancer::cli {

CLI::Option* AddSeedOption(CLI::App& command, std::function<void(std::uint64_t)> store,
                           std::string description) {
  description.append(", 0 to 2^64 - 1");
  return command.add_option_function<std::string>(
      "--seed",
      [store = std::move(store)](const std::string& text) {
        std::uint64_t seed = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, seed);
        // "-1" fails because from_chars takes no minus sign for unsigned types, 2^64 is out of
        // range, and "12x" stops before the end.
        if (text.empty() || error != std::errc() || stop != end) {
          std::string message = "'";
          message.append(text).append("' is not a whole number from 0 to 2^64 - 1");
          throw CLI::ValidationError("--seed", message);
        }
        store(seed);
      },
      description);
}

}  // namespace lancer::cli
