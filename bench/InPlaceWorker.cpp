/*
 * Runs a plug-in's worker jobs on the calling thread. schedule passes a request straight to the
 * plug-in's work, which answers through respond into a packed byte queue; finishRun drains that
 * queue in order and empties it. attach must come first, since without an interface requests are
 * refused and draining does nothing.
 */
#include "bench/InPlaceWorker.h"

#include <cstring>

namespace {

constexpr size_t kResponseCapacity = 1 << 16;
// The size, then the bytes on an 8-byte boundary for plug-ins that read them as a struct.
constexpr size_t kHeader = 8;

// Rounds up to a multiple of 8, so that records stay aligned: a 5-byte response with its header
// takes 13 bytes, padded to 16.
size_t padded(size_t size) { return (size + 7) & ~size_t{7}; }

}  // namespace

InPlaceWorker::InPlaceWorker()
    : responses_(kResponseCapacity), schedule_{this, schedule}, feature_{LV2_WORKER__schedule, &schedule_} {}

void InPlaceWorker::attach(LV2_Handle instance, const LV2_Worker_Interface* interface) {
    instance_ = instance;
    interface_ = interface;
}

void InPlaceWorker::finishRun() {
    if (interface_ == nullptr) return;
    // A response may schedule more work, whose responses append behind it.
    for (size_t at = 0; at < used_;) {
        uint32_t size;
        std::memcpy(&size, &responses_[at], sizeof size);
        interface_->work_response(instance_, size, &responses_[at + kHeader]);
        at += padded(kHeader + size);
    }
    used_ = 0;
    if (interface_->end_run != nullptr) interface_->end_run(instance_);
}

LV2_Worker_Status InPlaceWorker::schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
    auto& worker = *static_cast<InPlaceWorker*>(handle);
    if (worker.interface_ == nullptr) return LV2_WORKER_ERR_UNKNOWN;
    return worker.interface_->work(worker.instance_, respond, &worker, size, data);
}

LV2_Worker_Status InPlaceWorker::respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
    auto& worker = *static_cast<InPlaceWorker*>(handle);
    const size_t needed = padded(kHeader + size);
    // used_ stays within the capacity, so this subtraction cannot wrap.
    if (needed > worker.responses_.size() - worker.used_) return LV2_WORKER_ERR_NO_SPACE;
    std::memcpy(&worker.responses_[worker.used_], &size, sizeof size);
    std::memcpy(&worker.responses_[worker.used_ + kHeader], data, size);
    worker.used_ += needed;
    return LV2_WORKER_SUCCESS;
}
