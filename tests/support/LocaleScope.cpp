/*
 * Copies the current locale's name before switching, because later setlocale calls may overwrite
 * the returned string.
 */
#include "tests/support/LocaleScope.h"

#include <clocale>

LocaleScope::LocaleScope(const char* name)
    : previous_(std::setlocale(LC_ALL, nullptr)), active_(std::setlocale(LC_ALL, name) != nullptr) {}

LocaleScope::~LocaleScope() {
    if (active_) std::setlocale(LC_ALL, previous_.c_str());
}
