/*
 * Keeps service records in the order they are added and hands each to an observer, with one mutex
 * guarding the list, the keep flag and the observer. Readers get copies, which stay valid while
 * other threads go on adding.
 */
#include "platform/services/service_recorder.h"

namespace lancer::services {

void ServiceRecorder::Add(ServiceRecord record) {
  std::lock_guard lock(mutex_);
  if (!keep_) {
    if (observer_) observer_(record);
    return;
  }
  records_.push_back(std::move(record));
  // The stored element is passed because `record` has been moved from.
  if (observer_) observer_(records_.back());
}

void ServiceRecorder::SetKeepRecords(bool keep) {
  std::lock_guard lock(mutex_);
  keep_ = keep;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  if (!keep) std::vector<ServiceRecord>().swap(records_);
}

std::vector<ServiceRecord> ServiceRecorder::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<ServiceRecord> ServiceRecorder::Find(const std::string& service, const std::string& kind) const {
  std::lock_guard lock(mutex_);
  std::vector<ServiceRecord> found;
  for (const ServiceRecord& record : records_) {
    if (record.service == service && record.kind == kind) found.push_back(record);
  }
  return found;
}

std::vector<ServiceRecord> ServiceRecorder::RecordsSince(std::size_t& cursor) const {
  std::lock_guard lock(mutex_);
  // A cursor of 10 with 4 records left would start past the end, so it becomes 4.
  if (cursor > records_.size()) cursor = records_.size();  // records were dropped
  std::vector<ServiceRecord> since(records_.begin() + static_cast<std::ptrdiff_t>(cursor), records_.end());
  cursor = records_.size();
  return since;
}

void ServiceRecorder::SetObserver(std::function<void(const ServiceRecord&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

}  // namespace lancer::services
