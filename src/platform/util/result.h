#pragma once
// Result<T>: a value or an error message, for operations on outside input (files, documents, network
// answers) whose failure the caller must look at. Programmer errors are asserts, not Results.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace lancer {

/// A failure of outside input: what was wrong and where, ready to show to a person.
struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  /// The value; only when Ok().
  T& Value() & {
    assert(Ok() && "Result::Value on an error");
    return std::get<0>(state_);
  }
  const T& Value() const& {
    assert(Ok() && "Result::Value on an error");
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok() && "Result::Value on an error");
    return std::get<0>(std::move(state_));
  }

  /// The error; only when !Ok().
  const Error& GetError() const {
    assert(!Ok() && "Result::GetError on a value");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, Error> state_;
};

/// Result of an operation that returns nothing but may fail.
struct Done {};
using Status = Result<Done>;
inline Status Success() {
  return Done{};
}

}  // namespace lancer
