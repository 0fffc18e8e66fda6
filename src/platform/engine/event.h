#pragma once
// A multicast event: handlers subscribe, the owner raises it. Handlers added or removed while it is
// being raised take effect from the next raise.

#include <functional>
#include <utility>
#include <vector>

namespace lancer::engine {

/// Main thread only.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns an id for Unsubscribe.
  int Subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }

  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& entry : snapshot) entry.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace lancer::engine
