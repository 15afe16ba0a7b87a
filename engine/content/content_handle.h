#pragma once
// Handles of content-store operations (loads, instantiations, label look-ups, download
// sizes and downloads). An operation completes on a later frame than the one it was
// started in, in the world's network phase. A handle is a reference: Release() gives it
// up; when the last reference goes, a pending operation is dropped (its completion
// never runs, its instance is never made) and a finished instantiation destroys its
// instance. Copies of a handle share one reference, as with any other handle value;
// Acquire() takes another one. Main loop only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class ContentStore;

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };
std::string_view AsyncOperationStatusName(AsyncOperationStatus status);

struct DownloadStatus {
  std::int64_t DownloadedBytes = 0;
  std::int64_t TotalBytes = 0;
  float Percent() const { return TotalBytes > 0 ? float(double(DownloadedBytes) / double(TotalBytes)) : 1.0f; }
};

class ContentOperation {
 public:
  virtual ~ContentOperation() = default;

  std::string name;  // what it works on (an address, a label), for messages
  AsyncOperationStatus status = AsyncOperationStatus::None;
  bool done = false;
  std::string error;
  float percent = 0;
  DownloadStatus download;
  int references = 1;
  bool released = false;  // the last reference went
  std::int64_t startFrame = 0;
  std::vector<std::function<void()>> completed;
  std::weak_ptr<ContentOperation> self;

  // Advances by one frame's work; true once finished (status and result set).
  virtual bool Step() = 0;
  // The last reference went (before or after completion).
  virtual void OnReleased() {}

  // Sets the outcome and runs the completions; a failure is logged unless it already was.
  void Finish(AsyncOperationStatus result, std::string errorText = {}, bool alreadyLogged = false);
  void AddReference() { ++references; }
  void DropReference();
};

namespace content_detail {
template <typename T>
struct Storage {
  using type = T;
  static T Get(const type& v) { return v; }
};
// Instances are held weakly: a node destroyed by someone else reads as null.
template <>
struct Storage<Node*> {
  using type = Weak<Node>;
  static Node* Get(const type& v) { return v.Get(); }
};
}  // namespace content_detail

template <typename T>
class TypedContentOperation : public ContentOperation {
 public:
  typename content_detail::Storage<T>::type result{};
};

template <typename T>
class ContentHandle {
 public:
  using Op = TypedContentOperation<T>;
  ContentHandle() = default;
  explicit ContentHandle(std::shared_ptr<Op> op) : op_(std::move(op)) {}

  // Holds an operation whose last reference has not gone.
  bool IsValid() const { return op_ && !op_->released; }
  bool IsDone() const { return IsValid() && op_->done; }
  AsyncOperationStatus Status() const { return IsValid() ? op_->status : AsyncOperationStatus::None; }
  bool Succeeded() const { return Status() == AsyncOperationStatus::Succeeded; }
  const std::string& error() const {
    static const std::string none;
    return op_ ? op_->error : none;
  }
  float PercentComplete() const { return IsValid() ? op_->percent : 0.0f; }
  DownloadStatus GetDownloadStatus() const { return IsValid() ? op_->download : DownloadStatus{}; }
  // The value once succeeded; the default value otherwise.
  T Result() const {
    if (!IsValid() || op_->status != AsyncOperationStatus::Succeeded) return T{};
    return content_detail::Storage<T>::Get(op_->result);
  }

  // Runs `fn` once the operation completes, at once when it already has; never after
  // the last reference went.
  void Completed(std::function<void(const ContentHandle&)> fn) {
    if (!fn || !IsValid()) return;
    if (op_->done) {
      fn(*this);
      return;
    }
    std::weak_ptr<Op> weak = op_;
    op_->completed.push_back([weak, fn = std::move(fn)] {
      if (auto op = weak.lock(); op && !op->released) fn(ContentHandle(op));
    });
  }

  // Another reference to the same operation (each must be released).
  ContentHandle Acquire() const {
    if (IsValid()) op_->AddReference();
    return *this;
  }
  // Gives up this reference; the handle reads as invalid afterwards.
  void Release() {
    if (!op_) return;
    op_->DropReference();
    op_.reset();
  }

  // co_await handle: resumes once it completed or was released.
  bool await_ready() const { return !IsValid() || op_->done; }
  void await_suspend(Routine::Handle h) const {
    std::shared_ptr<Op> op = op_;
    if (RoutineScheduler* rs = RoutineScheduler::For(h)) rs->SuspendUntil(h, [op] { return op->released || op->done; });
  }
  ContentHandle await_resume() const { return *this; }

  const std::shared_ptr<Op>& operation() const { return op_; }

 private:
  std::shared_ptr<Op> op_;
};

}  // namespace engine
