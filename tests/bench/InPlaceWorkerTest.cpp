#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/InPlaceWorker.h"

namespace {

// A plug-in's side of the worker that records every call. Work "a" responds
// twice; a response "again" schedules work "b" from the run context.
struct RecordingPlugin {
    static LV2_Worker_Status work(LV2_Handle handle, LV2_Worker_Respond_Function respond,
                                  LV2_Worker_Respond_Handle responder, uint32_t size, const void* data) {
        auto& plugin = *static_cast<RecordingPlugin*>(handle);
        const std::string request(static_cast<const char*>(data), size);
        plugin.calls.push_back("work " + request);
        if (request == "a") {
            respond(responder, 5, "again");
            respond(responder, 3, "one");
        } else {
            respond(responder, 3, "two");
        }
        return LV2_WORKER_SUCCESS;
    }
    static LV2_Worker_Status workResponse(LV2_Handle handle, uint32_t size, const void* data) {
        auto& plugin = *static_cast<RecordingPlugin*>(handle);
        const std::string response(static_cast<const char*>(data), size);
        plugin.calls.push_back("response " + response);
        if (response == "again") plugin.schedule("b");
        return LV2_WORKER_SUCCESS;
    }
    static LV2_Worker_Status endRun(LV2_Handle handle) {
        static_cast<RecordingPlugin*>(handle)->calls.push_back("end_run");
        return LV2_WORKER_SUCCESS;
    }
    void schedule(const std::string& request) {
        const auto* scheduler = static_cast<const LV2_Worker_Schedule*>(worker.feature()->data);
        calls.push_back("schedule " + request);
        scheduler->schedule_work(scheduler->handle, static_cast<uint32_t>(request.size()), request.data());
    }

    InPlaceWorker worker;
    std::vector<std::string> calls;
};

const LV2_Worker_Interface kInterface{RecordingPlugin::work, RecordingPlugin::workResponse, RecordingPlugin::endRun};

}  // namespace

// Work runs at once inside the schedule call; after run every response comes
// in order, those of work scheduled by a response too, and then end_run.
TEST(InPlaceWorker, WorksAtOnceAndRespondsAfterRunBeforeEndRun) {
    RecordingPlugin plugin;
    plugin.worker.attach(&plugin, &kInterface);
    plugin.schedule("a");  // as run would
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{"schedule a", "work a"}));
    plugin.worker.finishRun();
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{"schedule a", "work a", "response again", "schedule b",
                                                      "work b", "response one", "response two", "end_run"}));
    plugin.calls.clear();
    plugin.worker.finishRun();
    EXPECT_EQ(plugin.calls, (std::vector<std::string>{"end_run"})) << "responses are delivered once";
}
