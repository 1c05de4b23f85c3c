#pragma once

// A value that moves to a new target in a straight line over a given number
// of samples and then holds the target exactly. Advanced once per sample, so
// where a host splits its blocks cannot change the path.
class LinearGlide {
public:
    // Holds `value` from now on, with no glide.
    void jumpTo(float value) {
        current = target = value;
        remaining = 0;
    }

    // Starts a glide from the current value that reaches `to` on the
    // `frames`-th call of next(); restarting toward the same target keeps the
    // glide that is under way.
    void glideTo(float to, int frames) {
        if (to == target) return;
        target = to;
        remaining = frames > 1 ? frames : 1;
        step = (target - current) / static_cast<float>(remaining);
    }

    // The value for the next sample.
    float next() {
        if (remaining > 0) {
            --remaining;
            current = remaining == 0 ? target : current + step;
        }
        return current;
    }

    // The values for the next `count` samples, as many calls of next().
    void fill(float* out, int count) {
        if (remaining == 0) {
            for (int i = 0; i < count; ++i) out[i] = current;
            return;
        }
        for (int i = 0; i < count; ++i) out[i] = next();
    }

    // Holding exactly `v`, with no glide under way.
    bool holding(float v) const { return remaining == 0 && current == v; }

    float value() const { return current; }
    bool moving() const { return remaining > 0; }

private:
    float current = 0;
    float target = 0;
    float step = 0;
    int remaining = 0;
};
