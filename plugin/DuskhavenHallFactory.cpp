#include <new>

#include "hall/DuskhavenHall.h"
#include "plugin/DuskhavenHallIdentity.h"
#include "plugin/EngineFactory.h"

// Value-initialised: a new engine starts with every field zero.
dsp* createEngine() { return new (std::nothrow) DuskhavenHall(); }

const PluginIdentity& pluginIdentity() { return kDuskhavenHallIdentity; }
