#pragma once

class dsp;

// The engine that instances and manifest handles are built around, chosen at
// link time: the shipped module links the reverb, tests link engines of their
// own. Returns a new engine with all state zero, or null without memory.
dsp* createEngine();
