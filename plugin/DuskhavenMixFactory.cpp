#include <new>

#include "mix/DuskhavenMix.h"
#include "plugin/DuskhavenMixIdentity.h"
#include "plugin/EngineFactory.h"

// Value-initialised: a new engine starts with every field zero.
dsp* createEngine() { return new (std::nothrow) DuskhavenMix(); }

const PluginIdentity& pluginIdentity() { return kDuskhavenMixIdentity; }
