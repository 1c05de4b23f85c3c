#pragma once

// Writes the port symbol for `label` into `symbol`, which holds at least
// strlen(label) + 1 bytes: letters, digits and "_" stay ("_" also for a leading
// digit), every other byte becomes "_". Classification is the current locale's.
void portSymbol(const char* label, char* symbol);
