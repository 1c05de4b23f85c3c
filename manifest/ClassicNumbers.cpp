/*
 * Swaps the calling thread's locale and puts it back, so an object must be destroyed on the thread
 * that made it.
 */
#include "manifest/ClassicNumbers.h"

ClassicNumbers::ClassicNumbers() {
    locale_t current = duplocale(uselocale(nullptr));
    if (current == nullptr) return;
    locale_ = newlocale(LC_NUMERIC_MASK, "C", current);
    // newlocale takes over current when it succeeds, so only a failure frees it here.
    if (locale_ == nullptr) {
        freelocale(current);
        return;
    }
    previous_ = uselocale(locale_);
}

ClassicNumbers::~ClassicNumbers() {
    if (locale_ == nullptr) return;
    uselocale(previous_);
    freelocale(locale_);
}
