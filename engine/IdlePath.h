#pragma once
// Whether this build has the idle path: the kernels gather the bits of their
// ring writes and process skips the work on silence once they have all been
// +0 for long enough (Duskhaven::idleOnSilence). DUSKHAVEN_WITHOUT_IDLE_PATH
// builds neither, for the tests and the benchmark that compare the two.
#if defined(DUSKHAVEN_WITHOUT_IDLE_PATH)
inline constexpr bool kIdlePath = false;
#else
inline constexpr bool kIdlePath = true;
#endif
