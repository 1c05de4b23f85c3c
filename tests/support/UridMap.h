#pragma once

#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

// A host's URID map: URIs numbered from 1 in the order first asked for. Counts
// its calls so tests can see how often the plug-in maps.
class UridMap {
public:
    UridMap();
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri);
    const LV2_Feature* feature() const { return &feature_; }
    // A null-terminated feature array holding just the map.
    const LV2_Feature* const* features() const { return features_; }
    int calls() const { return calls_; }

private:
    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri);

    std::vector<std::string> uris_;
    int calls_ = 0;
    LV2_URID_Map map_;
    LV2_Feature feature_;
    const LV2_Feature* features_[2];
};
