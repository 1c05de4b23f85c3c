#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

// What the benchmark host offers every plug-in it runs: a URID map and unmap,
// the block lengths and sample rate as options, the block-length guarantees it
// keeps (every run is exactly `blockLength` frames), and a log to stderr. The
// worker is per instance (InPlaceWorker) and joins these at instantiation.
class HostFeatures {
public:
    HostFeatures(float sampleRate, uint32_t blockLength);
    HostFeatures(const HostFeatures&) = delete;
    HostFeatures& operator=(const HostFeatures&) = delete;

    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid) const;

    float sampleRate() const { return sampleRate_; }
    uint32_t blockLength() const { return static_cast<uint32_t>(blockLength_); }
    const std::vector<const LV2_Feature*>& features() const { return features_; }
    // Whether the host supplies the feature, or keeps the property, with this URI.
    bool provides(const std::string& uri) const;
    // Whether this option key is among the options passed.
    bool providesOption(const std::string& uri);

private:
    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid);

    std::unordered_map<std::string, LV2_URID> ids_;
    std::vector<const std::string*> uris_;  // uris_[id - 1]: the map's own keys, which never move

    const float sampleRate_;
    const int32_t blockLength_;
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
    LV2_Log_Log log_;
    std::vector<LV2_Options_Option> options_;
    std::vector<LV2_Feature> featureRecords_;
    std::vector<const LV2_Feature*> features_;
    std::vector<std::string> properties_;  // plug-in properties that ask nothing of the host here
};
