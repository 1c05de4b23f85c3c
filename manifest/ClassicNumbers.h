#pragma once

#include <clocale>
#include <locale.h>

// For its lifetime, the calling thread formats and parses numbers as in the "C"
// locale while every other category stays the current one: a Turtle document
// must read "0.81" also in a host that runs under a comma-decimal locale.
class ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

    bool active() const { return locale_ != nullptr; }

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
};
