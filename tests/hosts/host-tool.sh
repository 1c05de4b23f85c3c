# shellcheck shell=bash
# Sourced by the host tests. host_tool runs a foreign LV2 host or tool; in the
# sanitizer build (DUSKHAVEN_HOST_PRELOAD names the ASan runtime) the runtime
# is preloaded, since the instrumented module cannot be loaded without it, and
# leak checking is left off: the host's own allocations are not ours to judge.
host_tool() {
    if [ -n "${DUSKHAVEN_HOST_PRELOAD:-}" ]; then
        LD_PRELOAD="$DUSKHAVEN_HOST_PRELOAD" ASAN_OPTIONS=detect_leaks=0 "$@"
    else
        "$@"
    fi
}
