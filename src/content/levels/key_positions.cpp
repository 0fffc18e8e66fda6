#include "content/levels/key_positions.h"

#include <cstddef>
#include <iterator>

#include <nlohmann/json.hpp>

namespace lancer::content {
namespace {

// The parser reads its input one character at a time through this iterator; every step publishes how
// far it got, which is where the token just reported ends. Keys and opening braces end exactly there:
// the lexer reads ahead only after numbers and literals.
class TrackedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedIterator(const char* at, const char** mark) : at_(at), mark_(mark) {}
  reference operator*() const { return *at_; }
  TrackedIterator& operator++() {
    *mark_ = ++at_;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const TrackedIterator& a, const TrackedIterator& b) { return a.at_ == b.at_; }

 private:
  const char* at_;
  const char** mark_;
};

class Collector : public nlohmann::json_sax<nlohmann::json> {
 public:
  Collector(std::string_view text, const char* const* mark, KeyPositions& out)
      : text_(text), mark_(mark), out_(out) {}

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool string(string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }

  bool start_object(std::size_t) override {
    const Role role = ChildRole();
    if (role == Role::kEntry) {
      const std::size_t index = NextElement();
      out_.entries[index] = json::LineColumn(text_, Consumed() - 1);
    }
    stack_.push_back({role == Role::kEntry  ? Role::kEntry
                      : role == Role::kRoot ? Role::kRoot
                                            : Role::kOther,
                      {},
                      0});
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    const Role role = ChildRole();
    if (role == Role::kEntry) NextElement();  // an array where an entry belongs
    if (role == Role::kObjectsArray) {
      // A repeated "objects" key: the last one is the one parsed.
      out_.entries.clear();
      out_.entryKeys.clear();
    }
    stack_.push_back({role == Role::kObjectsArray ? Role::kObjectsArray : Role::kOther, {}, 0});
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool key(string_t& key) override {
    Frame& frame = stack_.back();
    frame.key = key;
    if (frame.role != Role::kRoot && frame.role != Role::kEntry) return true;
    const json::TextPosition at = json::LineColumn(text_, KeyStart());
    const bool root = frame.role == Role::kRoot;
    auto& keys = root ? out_.root : out_.entryKeys.back();
    if (const auto found = keys.find(key); found != keys.end()) {
      std::optional<std::size_t> entry;
      if (!root) entry = out_.entryKeys.size() - 1;
      out_.repeats.push_back({entry, key, found->second, at});
    }
    keys[key] = at;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Role { kRoot, kObjectsArray, kEntry, kOther };
  struct Frame {
    Role role;
    std::string key;
    std::size_t elements;  // of the "objects" array: how many have started
  };

  bool Scalar() {
    if (!stack_.empty() && stack_.back().role == Role::kObjectsArray) NextElement();
    return true;
  }

  // Counts one more element of the "objects" array; entries that are not objects keep an unknown (0, 0)
  // position.
  std::size_t NextElement() {
    const std::size_t index = stack_.back().elements++;
    out_.entries.resize(index + 1, json::TextPosition{0, 0});
    out_.entryKeys.resize(index + 1);
    return index;
  }

  // The role of a container that starts now, from where it sits.
  Role ChildRole() const {
    if (stack_.empty()) return Role::kRoot;
    const Frame& parent = stack_.back();
    if (parent.role == Role::kRoot && parent.key == "objects") return Role::kObjectsArray;
    if (parent.role == Role::kObjectsArray) return Role::kEntry;
    return Role::kOther;
  }

  std::size_t Consumed() const { return static_cast<std::size_t>(*mark_ - text_.data()); }

  // The key's closing quote was the last character read; walk back to its unescaped opening quote.
  std::size_t KeyStart() const {
    std::size_t at = Consumed() - 1;
    while (at > 0) {
      --at;
      if (text_[at] != '"') continue;
      std::size_t slashes = 0;
      while (at > slashes && text_[at - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return at;
    }
    return at;
  }

  std::string_view text_;
  const char* const* mark_;
  KeyPositions& out_;
  std::vector<Frame> stack_;
};

}  // namespace

KeyPositions LocateKeys(std::string_view text) {
  KeyPositions out;
  const char* mark = text.data();
  Collector collector(text, &mark, out);
  try {
    nlohmann::json::sax_parse(TrackedIterator(text.data(), &mark),
                              TrackedIterator(text.data() + text.size(), &mark), &collector,
                              nlohmann::json::input_format_t::json, true, false);
  } catch (const nlohmann::json::exception&) {
    // Keeps what was found before the fault.
  }
  return out;
}

}  // namespace lancer::content
