/*
 * Builds in its constructor the LV2 features and options handed to plug-ins, and hands out URIDs
 * on demand. The lists hold pointers into the object itself: features_ into featureRecords_, those
 * into map_, options_ and log_, and the options into the stored rate and block length. The object
 * must therefore outlive its plug-ins, and neither options_ nor featureRecords_ may grow after
 * construction.
 */
#include "bench/HostFeatures.h"

#include <cstdarg>
#include <cstdio>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

namespace {

// The message type is ignored, so every kind of message goes to stderr.
int logPrintf(LV2_Log_Handle, LV2_URID, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    return written;
}

int logVprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list arguments) {
    return std::vfprintf(stderr, format, arguments);
}

// n & (n - 1) clears the lowest set bit: 256 & 255 is 0, while 384 & 383 leaves 256.
bool isPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

HostFeatures::HostFeatures(float sampleRate, uint32_t blockLength)
    : sampleRate_(sampleRate),
      blockLength_(static_cast<int32_t>(blockLength)),
      map_{this, mapCallback},
      unmap_{this, unmapCallback},
      log_{this, logPrintf, logVprintf},
      properties_{LV2_CORE__hardRTCapable, LV2_CORE__inPlaceBroken, LV2_CORE__isLive} {
    const LV2_URID intType = map(LV2_ATOM__Int);
    const LV2_URID floatType = map(LV2_ATOM__Float);
    // Every block is exactly blockLength frames, so it is the nominal, the
    // largest and the smallest length at once.
    for (const char* key : {LV2_BUF_SIZE__nominalBlockLength, LV2_BUF_SIZE__maxBlockLength,
                            LV2_BUF_SIZE__minBlockLength}) {
        options_.push_back({LV2_OPTIONS_INSTANCE, 0, map(key), sizeof blockLength_, intType, &blockLength_});
    }
    options_.push_back({LV2_OPTIONS_INSTANCE, 0, map(LV2_PARAMETERS__sampleRate), sizeof sampleRate_, floatType,
                        &sampleRate_});
    // The zeroed entry ends the array, as LV2 expects. It goes in before options_.data() is taken
    // below, since growth could move the array.
    options_.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});

    featureRecords_ = {{LV2_URID__map, &map_},
                       {LV2_URID__unmap, &unmap_},
                       {LV2_OPTIONS__options, options_.data()},
                       {LV2_LOG__log, &log_},
                       {LV2_BUF_SIZE__boundedBlockLength, nullptr},
                       {LV2_BUF_SIZE__fixedBlockLength, nullptr}};
    if (isPowerOfTwo(blockLength_)) featureRecords_.push_back({LV2_BUF_SIZE__powerOf2BlockLength, nullptr});
    // Addresses are taken only after the last record is added, as a reallocation would leave them
    // dangling.
    for (const LV2_Feature& feature : featureRecords_) features_.push_back(&feature);
}

// IDs count up from 1, leaving 0 for LV2's "no URID". A URI already mapped keeps its first ID,
// because emplace leaves the existing entry alone.
LV2_URID HostFeatures::map(const char* uri) {
    const auto [entry, inserted] = ids_.emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
    if (inserted) uris_.push_back(&entry->first);
    return entry->second;
}

const char* HostFeatures::unmap(LV2_URID urid) const {
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1]->c_str() : nullptr;
}

bool HostFeatures::provides(const std::string& uri) const {
    for (const LV2_Feature* feature : features_) {
        if (uri == feature->URI) return true;
    }
    for (const std::string& property : properties_) {
        if (uri == property) return true;
    }
    return false;
}

// Not const, because asking about a new URI maps it. The closing entry's key 0 can't match, as map
// never returns 0.
bool HostFeatures::providesOption(const std::string& uri) {
    const LV2_URID key = map(uri.c_str());
    for (const LV2_Options_Option& option : options_) {
        if (option.key == key) return true;
    }
    return false;
}

LV2_URID HostFeatures::mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<HostFeatures*>(handle)->map(uri);
}

const char* HostFeatures::unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
    return static_cast<const HostFeatures*>(handle)->unmap(urid);
}
