#include "platform/json/parse.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace lancer::json {

namespace {

using nlohmann::json;

// Builds the tree from nlohmann's SAX events. Its own parser is iterative, so the only thing that could
// need deep recursion is ours, and there is none: open containers are kept on an explicit stack, and
// the depth bound stops the parse at the first container that is one level too deep.
class DomBuilder {
 public:
  explicit DomBuilder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(json::number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t& /*text*/) {
    return Put(value) != nullptr;
  }
  bool string(json::string_t& value) { return Put(std::move(value)) != nullptr; }
  bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t /*size*/) { return Open(json::value_t::object); }
  bool start_array(std::size_t /*size*/) { return Open(json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& name) {
    // operator[] returns the existing member for a repeated key, so the later value overwrites it.
    slot_ = &(*open_.back())[std::move(name)];
    return true;
  }
  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const json::exception& error) {
    errorPosition_ = position;
    errorText_ = error.what();
    return false;
  }

  json& Root() { return root_; }
  bool TooDeep() const { return tooDeep_; }
  std::size_t ErrorPosition() const { return errorPosition_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  json* Put(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& container = *open_.back();
    if (container.is_array()) {
      // Safe to keep: nothing is appended to this array while the element is open.
      container.emplace_back(std::move(value));
      return &container.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool Open(json::value_t type) {
    if (static_cast<int>(open_.size()) >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(Put(json(type)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  int maxDepth_;
  json root_;
  std::vector<json*> open_;
  json* slot_ = nullptr;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
};

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the byte there starts none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// nlohmann quotes the offending bytes; an invalid one would make the message itself invalid UTF-8, which
// a log sink or a JSON report could choke on.
std::string ShowInvalidBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(text[i]);
      out += "<0x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      out += '>';
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 2: <explanation>";
// keep the explanation only, since its position counts differently from ours.
std::string Explanation(const std::string& what) {
  std::string_view text = what;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find("] ");
    if (close != std::string_view::npos) text.remove_prefix(close + 2);
  }
  if (text.starts_with("parse error")) {
    const std::size_t colon = text.find(": ");
    if (colon != std::string_view::npos) text.remove_prefix(colon + 2);
  }
  return ShowInvalidBytes(text);
}

// The SAX events carry no position, so the offending bracket is found again by scanning the text. The
// parser accepted everything before it, so brackets inside strings are the only ones to skip.
std::size_t OffsetOfTooDeepBracket(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return i;
    } else if (c == '}' || c == ']') {
      depth = std::max(0, depth - 1);
    }
  }
  return text.size();
}

Error Fail(ParseError parseError, ParseError* out) {
  Error error{parseError.ToString()};
  if (out != nullptr) *out = std::move(parseError);
  return error;
}

std::string TooLarge(std::size_t size, std::size_t limit) {
  return "document is " + std::to_string(size) + " bytes; the limit is " + std::to_string(limit);
}

}  // namespace

TextPosition LineColumn(std::string_view text, std::size_t byteOffset) {
  const std::size_t end = std::min(byteOffset, text.size());
  TextPosition position;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      lineStart = i + 1;
    }
  }
  position.column = end - lineStart + 1;
  return position;
}

std::string ParseError::ToString() const {
  if (line == 0) return message;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

Result<nlohmann::json> Parse(std::string_view text, const Limits& limits, ParseError* error) {
  if (text.size() > limits.maxBytes) return Fail({0, 0, TooLarge(text.size(), limits.maxBytes)}, error);

  const int maxDepth = std::max(0, limits.maxDepth);
  // nlohmann's lexer takes a NUL byte for the end of input, so "{}\0garbage" would pass. JSON allows no
  // raw NUL anywhere (not even in strings), so the text is parsed up to the first one, and the NUL itself
  // is the error unless the part before it already fails.
  const std::size_t nul = text.find('\0');
  const std::string_view parsed = text.substr(0, nul);
  DomBuilder builder(maxDepth);
  if (json::sax_parse(parsed.begin(), parsed.end(), &builder, json::input_format_t::json, /*strict=*/true,
                      /*ignore_comments=*/false)) {
    if (nul == std::string_view::npos) return std::move(builder.Root());
    const TextPosition at = LineColumn(text, nul);
    return Fail({at.line, at.column, "NUL byte; nothing may follow the value but white space"}, error);
  }
  if (builder.TooDeep()) {
    const TextPosition at = LineColumn(text, OffsetOfTooDeepBracket(text, maxDepth));
    return Fail({at.line, at.column, "nesting deeper than " + std::to_string(maxDepth) + " levels"}, error);
  }
  // The reported position is a 1-based count of bytes read; the last one read is where it failed.
  const std::size_t position = builder.ErrorPosition();
  if (nul != std::string_view::npos && position >= parsed.size()) {
    // The part before the NUL failed only for ending there: the NUL is the fault.
    const TextPosition at = LineColumn(text, nul);
    return Fail({at.line, at.column, "NUL byte is not allowed in JSON text"}, error);
  }
  const TextPosition at = LineColumn(text, position > 0 ? position - 1 : 0);
  return Fail({at.line, at.column, Explanation(builder.ErrorText())}, error);
}

Result<nlohmann::json> ParseFile(const std::filesystem::path& path, const Limits& limits) {
  const std::string name = path.string();
  Result<std::string> text = ReadTextFile(path, limits.maxBytes);
  if (!text) return Error{name + ": " + text.GetError().message};
  Result<nlohmann::json> parsed = Parse(text.Value(), limits);
  if (!parsed) return Error{name + ": " + parsed.GetError().message};
  return parsed;
}

Result<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  if (code) return Error{"cannot read: " + code.message()};
  // A FIFO would block for ever and a device (/dev/zero) never ends; only plain files are documents.
  if (std::filesystem::is_directory(status))
    return Error{"cannot read: " + std::make_error_code(std::errc::is_a_directory).message()};
  if (!std::filesystem::is_regular_file(status)) return Error{"cannot read: not a regular file"};
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) return Error{"cannot read: " + code.message()};
  if (size > maxBytes) return Error{TooLarge(static_cast<std::size_t>(size), maxBytes)};

  std::ifstream file(path, std::ios::binary);
  if (!file) return Error{std::string("cannot read: ") + std::strerror(errno)};
  // One byte past the limit is asked for, so a file that grew since file_size is still caught, and no
  // more than that is ever held.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return Error{std::string("cannot read: ") + std::strerror(errno)};
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > size) {
    // Grown since file_size: read on to the limit at most.
    const std::size_t room = maxBytes + 1 - std::min(maxBytes + 1, text.size());
    std::string more(room, '\0');
    file.read(more.data(), static_cast<std::streamsize>(more.size()));
    if (file.bad()) return Error{std::string("cannot read: ") + std::strerror(errno)};
    text.append(more.data(), static_cast<std::size_t>(file.gcount()));
    if (text.size() > maxBytes)
      return Error{"file grew past the limit of " + std::to_string(maxBytes) + " bytes while being read"};
  }
  return text;
}

}  // namespace lancer::json
