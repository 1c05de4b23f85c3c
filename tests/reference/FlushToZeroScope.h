#pragma once

// The calling thread's x86-64 flush-to-zero and denormals-are-zero modes, both
// on or both off for the life of the scope, then restored. On every other
// architecture the scope does nothing and kAvailable is false: no x86 header
// or intrinsic is compiled there.
class FlushToZeroScope {
public:
#if defined(__x86_64__)
    static constexpr bool kAvailable = true;
#else
    static constexpr bool kAvailable = false;
#endif

    explicit FlushToZeroScope(bool on);
    ~FlushToZeroScope();
    FlushToZeroScope(const FlushToZeroScope&) = delete;
    FlushToZeroScope& operator=(const FlushToZeroScope&) = delete;

private:
#if defined(__x86_64__)
    unsigned saved_;
#endif
};
