#pragma once
// A multicast event: handlers subscribe, the owner raises it. A handler added while it is being raised
// is told from the next raise; one removed while it is being raised is not told any more.

#include <algorithm>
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
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    for (int id : ids) {
      auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                [id](const auto& entry) { return entry.first == id; });
      if (found == handlers_.end()) continue;
      // A copy: the handler may unsubscribe itself.
      const Handler handler = found->second;
      if (handler) handler(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace lancer::engine
