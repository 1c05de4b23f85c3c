#pragma once

// The value of a "midi" metadata pair binds its control to a MIDI
// controller when it reads "ctrl N": blanks after "ctrl" are optional and
// anything may follow the number. True, with N as written, for such a text;
// the plug-in takes N's low eight bits.
bool midiController(const char* text, unsigned& controller);
