#include "engine/PreDelay.h"

#include <cstring>

void PreDelay::reset(uint32_t delay, int crossfadeFrames) {
    std::memset(ringLeft, 0, sizeof ringLeft);
    std::memset(ringRight, 0, sizeof ringRight);
    position = 0;
    fadeFrames = crossfadeFrames;
    jumpTo(delay);
}

void PreDelay::jumpTo(uint32_t delay) {
    request(delay);
    current = next = requested;
    fade.jumpTo(0);
}

void PreDelay::process(float& left, float& right) {
    ringLeft[position & (kRingSize - 1)] = left;
    ringRight[position & (kRingSize - 1)] = right;
    if (!fade.moving() && requested != current) {
        next = requested;
        fade.jumpTo(0);
        fade.glideTo(1, fadeFrames);
    }
    if (fade.moving()) {
        const float in = fade.next();
        if (fade.moving()) {
            const float out = 1 - in;
            left = read(ringLeft, current) * out + read(ringLeft, next) * in;
            right = read(ringRight, current) * out + read(ringRight, next) * in;
            ++position;
            return;
        }
        current = next;  // the last step of a crossfade hears the new tap alone
    }
    left = read(ringLeft, current);
    right = read(ringRight, current);
    ++position;
}
