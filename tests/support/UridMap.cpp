/*
 * Numbers URIs from 1 in order of first request, since LV2 reserves 0; a repeated URI gets its
 * earlier number.
 */
#include "tests/support/UridMap.h"

UridMap::UridMap()
    : map_{this, &UridMap::mapCallback}, feature_{LV2_URID__map, &map_}, features_{&feature_, nullptr} {}

LV2_URID UridMap::map(const char* uri) {
    for (size_t i = 0; i < uris_.size(); ++i) {
        if (uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
    }
    uris_.emplace_back(uri);
    return static_cast<LV2_URID>(uris_.size());
}

LV2_URID UridMap::mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    auto* self = static_cast<UridMap*>(handle);
    // Only requests through the callback are counted, not direct calls to map().
    ++self->calls_;
    return self->map(uri);
}
