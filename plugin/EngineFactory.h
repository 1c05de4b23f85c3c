#pragma once

class dsp;

// Who the plug-in of a module is. The URI is the descriptor's, the subject of
// the description and the prefix of every diagnostic line; the name is what
// hosts show; the binary is the file name of the library that holds it.
struct PluginIdentity {
    const char* uri;
    const char* name;
    const char* binary;
};

// The engine and identity that instances and manifest handles are built
// around, chosen at link time: each module links its own factory, tests link
// factories of their own. createEngine returns a new engine with all state
// zero, or null without memory. pluginIdentity is constant, valid from load
// time on, so static descriptors may be built from it.
dsp* createEngine();
const PluginIdentity& pluginIdentity();
