#pragma once
// Text pieces shared by the analytics sinks and the event catalogue: the nested JSON of a list of texts,
// the default text of a float, and truncation to whole numbers.

#include <span>
#include <string>
#include <string_view>

namespace lancer::analytics {

/// A list of texts given to an AppMetrica sink; an empty list stands for an absent one too.
using Texts = std::span<const std::string_view>;

/// Replaces `out` with the nested JSON of `data`: {"d1":{"d2":..."dn"}} for n texts, "d1" for one, and
/// nothing for none. Each text is escaped as a JSON string, so texts without quotes, backslashes or
/// control characters appear byte for byte. Reuses `out`'s storage.
void BuildJsonFromParams(std::string& out, Texts data);

/// The float's default decimal text: the shortest digits that read back as the same float, in fixed
/// notation for decimal exponents from -4 to 8 and as "1.5E+09" / "1E-05" outside them; "NaN",
/// "Infinity", "-Infinity". The decimal separator is always a point.
std::string FloatText(float value);

/// Truncation toward zero, saturating as the phones' (ARM64) conversion does: values beyond the int
/// range give its nearer end, NaN gives 0.
int TruncateToInt(float value);

}  // namespace lancer::analytics
