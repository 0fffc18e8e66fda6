/*
 * Walks a JSON text once by recursive descent, building the path of each value on the way and
 * comparing it with the wanted one. LocatePath makes a Locator and Run starts Value at the root;
 * Value hands containers to Object and Array, which call it back for their members. The methods
 * share pos_, and each leaves it just past what it consumed. A match only notes an offset, which
 * becomes a line and column once the root value has been walked to its end, so malformed text
 * after the match still gives no position.
 */
#include "sim/json_locator.h"

#include <cctype>
#include <string>

namespace lancer::sim {
namespace {

// A scanner that walks the whole text once, keeping the path of the value it is in, and remembers where
// the wanted path was met. It trusts nothing: any malformed input makes it give up.
class Locator {
 public:
  Locator(std::string_view text, std::string_view wanted) : text_(text), wanted_(wanted) {}

  std::optional<json::TextPosition> Run() {
    SkipSpace();
    std::string path;
    // The root's path is empty, so its offset is taken here, past the leading space and before
    // Value moves pos_.
    if (wanted_.empty()) found_ = pos_;
    if (!Value(path, 0)) return std::nullopt;
    if (!found_) return std::nullopt;
    return json::LineColumn(text_, *found_);
  }

 private:
  static constexpr int kMaxDepth = 64;

  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  // Expects pos_ at the opening quote and leaves it past the closing one. Keys are collected into
  // `out`; string values pass null and are only skipped.
  bool String(std::string* out) {
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (pos_ >= text_.size()) return false;
        const char escaped = text_[pos_++];
        if (out) {
          switch (escaped) {
            case 'n':
              *out += '\n';
              break;
            case 't':
              *out += '\t';
              break;
            case 'r':
              *out += '\r';
              break;
            case 'b':
              *out += '\b';
              break;
            case 'f':
              *out += '\f';
              break;
            // Only the backslash and the u are added here; the four digits follow as ordinary
            // characters of the loop.
            case 'u':
              *out += "\\u";
              break;  // keys with \u escapes are matched in their escaped form
            default:
              *out += escaped;
              break;
          }
        }
        continue;
      }
      if (out) *out += c;
    }
    return false;
  }

  bool Value(const std::string& path, int depth) {
    // The root has depth 0, so a value at depth 64 is still read and one at 65 fails, which bounds
    // the recursion.
    if (depth > kMaxDepth || pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return Object(path, depth);
    if (c == '[') return Array(path, depth);
    if (c == '"') return String(nullptr);
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '-' || text_[pos_] == '+' || text_[pos_] == '.')) {
      ++pos_;
    }
    // An empty run means no value starts here, as at a stray comma.
    return pos_ > start;
  }

  bool Object(const std::string& path, int depth) {
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      const std::size_t keyAt = pos_;
      std::string key;
      if (!String(&key)) return false;
      const std::string child = path.empty() ? key : path + "." + key;
      // The walk goes on after a match, so a repeated key overwrites the offset: in {"a":1,"a":2}
      // the path a gives 1, then 7.
      if (child == wanted_) found_ = keyAt;
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return false;
      ++pos_;
      SkipSpace();
      if (!Value(child, depth + 1)) return false;
      SkipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (text_[pos_] != '}') return false;
      ++pos_;
      return true;
    }
  }

  bool Array(const std::string& path, int depth) {
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (std::size_t index = 0;; ++index) {
      SkipSpace();
      const std::string child = path + "[" + std::to_string(index) + "]";
      if (child == wanted_) found_ = pos_;
      if (!Value(child, depth + 1)) return false;
      SkipSpace();
      if (pos_ >= text_.size()) return false;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (text_[pos_] != ']') return false;
      ++pos_;
      return true;
    }
  }

  std::string_view text_;
  std::string_view wanted_;
  std::size_t pos_ = 0;
  std::optional<std::size_t> found_;
};

}  // namespace

std::optional<json::TextPosition> LocatePath(std::string_view text, std::string_view path) {
  return Locator(text, path).Run();
}

}  // namespace lancer::sim
