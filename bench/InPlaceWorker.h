#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/worker/worker.h>

// A worker without a thread: schedule_work calls the plug-in's work() at once,
// inside run, and keeps what it responds; after run the host hands the
// responses to work_response and then calls end_run, both in the run context.
// The benchmark thus times the work with the block that asked for it.
class InPlaceWorker {
public:
    InPlaceWorker();
    InPlaceWorker(const InPlaceWorker&) = delete;
    InPlaceWorker& operator=(const InPlaceWorker&) = delete;

    const LV2_Feature* feature() const { return &feature_; }
    // The instance and its worker interface, once instantiated; null when the
    // plug-in has none.
    void attach(LV2_Handle instance, const LV2_Worker_Interface* interface);
    // After each run: every response in the order given, then end_run.
    void finishRun();

private:
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data);

    LV2_Handle instance_ = nullptr;
    const LV2_Worker_Interface* interface_ = nullptr;
    // Responses as [size in 8 bytes][bytes], each padded to 8 bytes; the
    // capacity is fixed, so a response past it is refused, never reallocated.
    std::vector<uint8_t> responses_;
    size_t used_ = 0;
    LV2_Worker_Schedule schedule_;
    LV2_Feature feature_;
};
