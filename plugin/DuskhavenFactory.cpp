#include <new>

#include "engine/Duskhaven.h"
#include "plugin/DuskhavenIdentity.h"
#include "plugin/EngineFactory.h"

// Value-initialised: a new engine starts with every field zero.
dsp* createEngine() { return new (std::nothrow) Duskhaven(); }

const PluginIdentity& pluginIdentity() { return kDuskhavenIdentity; }
