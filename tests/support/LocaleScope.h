#pragma once

#include <string>

// Switches the whole process to a locale, as a host's setlocale(LC_ALL, name)
// does, and restores the previous one when it ends. active() is false when the
// locale is not installed; nothing is switched then.
class LocaleScope {
public:
    explicit LocaleScope(const char* name);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_;
};
