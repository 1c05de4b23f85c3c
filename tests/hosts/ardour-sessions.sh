#!/usr/bin/env bash
# ardour-sessions.sh CMAKE BUILD_DIR INSTALLED_BUNDLE URI SESSION_AUDIO
# The bundle in Ardour 7, headless: ardour7-lua on the Dummy backend (no JACK)
# and ardour7-export. `cmake --install` stages the bundle into a scratch
# directory, and LV2_PATH names that directory alone, so Ardour can only load
# the installed plug-ins. For each plug-in of the table below and each rate,
# ardour/make-session.lua builds a session with the plug-in on a stereo track,
# a mono track and an aux bus and records a few seconds; SESSION_AUDIO (see
# session_audio.cpp) overwrites the takes with a known signal; ardour7-export
# renders each place alone, and the render must equal lv2file's of the same
# signal and controls up to the sign of zero. ardour/check-plugin.lua then
# checks the presets Ardour lists and loads, and Ardour's bypass.
set -euo pipefail
cmake=$1 build=$2 bundle=$3 base_uri=$4 session_audio=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/host-tool.sh"

# One line per plug-in: the URI's suffix (after URI); the controls at the
# stereo track, the mono track and the aux bus; the controls set before a
# preset is loaded, the preset, what it sets; the controls it must leave
# alone; the port Ardour's bypass must go through; the presets Ardour must
# list, in byte order. Fields are separated by "|", settings as lv2file's -p
# takes them.
plugins=(
    "|Decay:0.97 Roomsize:2.5 Tail_level:0.6|Decay:0.8 Roomsize:0.8 Tail_level:0.7|Decay:0.9 Roomsize:0.3 Tail_level:0.5|Decay:0.5 Roomsize:2 Tail_level:0.25|Concert Hall|Decay:0.8 Roomsize:0.8 Tail_level:0.7|||Chamber,Concert Hall,Long Hall,Near Freeze,Small Room,Tin Box"
    "Mix|Decay_time:3 Size:120 Pre_delay:15 Diffusion:100 Cross_feed:40 Dry:-9 Wet:-24|Decay_time:1.2 Size:45 Diffusion:0 Cross_feed:0 Dry:-6 Wet:-12|Dry:-60 Wet:0 Decay_time:2.5 Size:105 Diffusion:80|Dry:-7 Wet:-3|Vocal Plate|Decay_time:1.8 Size:45 Pre_delay:25 Diffusion:100 Cross_feed:60|Dry Wet|Enabled|Ambient Wash,Chamber,Concert Hall,Drum Room,Long Hall,Near Freeze,Small Room,Tin Box,Vocal Plate"
    "Hall|Decay_time:4 Size:45 Pre_delay:20 High_decay:0.3 Modulation:60 Dry:-9 Wet:-18|Decay_time:0.8 Size:9 Early:0 Diffusion:100 Width:40 Dry:-6 Wet:-12|Dry:-60 Wet:0 Decay_time:2.5 Size:25 Low_cut:120 High_cut:6000|Dry:-7 Wet:-3|Cathedral|Early:-8 Pre_delay:40 Size:55 Decay_time:7 Low_decay:1.5 Low_crossover:180 High_decay:0.4 High_crossover:2500 Diffusion:85 Modulation:40 Width:100 Low_cut:20 High_cut:12000|Dry Wet|Enabled|Ambient Wash,Bright Chamber,Cathedral,Chamber,Concert Hall,Drum Plate,Drum Room,Large Hall,Large Room,Nonlinear,Small Room,Vocal Plate"
)
rates=(44100 48000 96000)
record_seconds=3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Ardour keeps its configuration, caches and plug-in scan results under HOME
# and the XDG directories: all of them in the scratch directory, so that runs
# neither share state nor touch the user's.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CACHE_HOME=$scratch/home/.cache \
       XDG_DATA_HOME=$scratch/home/.local/share XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/ardour7"
chmod 700 "$XDG_RUNTIME_DIR"
# Ardour's port resampler (for varispeed) adds 16 samples to the latency of
# every port connected outside Ardour, and a loaded session takes them in
# some time after it loads: from the process thread, when ardour7-export may
# have started already. The export's pre-roll then comes from the latencies
# without them and the tracks' playback offsets from those with them, and the
# whole render is 16 samples late. Without the resampler (quality 0), no
# latency changes once the session has loaded.
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="port-resampler-quality" value="0"/>
  </Config>
</Ardour>
EOF
export DH_LUA_DIR=$here/ardour

DESTDIR=$scratch/stage "$cmake" --install "$build" >/dev/null
export LV2_PATH=$scratch/stage${bundle%/*}

fail() { echo "FAIL: $*"; exit 1; }
# ardour LOG FRESH COMMAND...: runs an Ardour program under a time limit and
# keeps its log for a failure. Ardour 7.3's programs now and then crash or
# hang while they start or stop, with no plug-in in the session as well; such
# a run (killed by a signal or by the time limit) is tried again, twice at
# most, after removing FRESH (a half-made session) unless it is empty. A run
# that ends with an error fails at once: ardour7-lua exits 0 even when its
# script fails, so the script's errors are looked for in the log.
ardour() {
    local log=$1 fresh=$2 attempt status
    shift 2
    for attempt in 1 2 3; do
        [ -z "$fresh" ] || rm -rf "$fresh"
        status=0
        host_tool timeout 60 "$@" >"$log" 2>&1 || status=$?
        [ "$status" -ge 124 ] || break
        echo "note: $1 was killed (exit status $status) on attempt $attempt"
    done
    if [ "$status" -ne 0 ] || grep -q '^Error: ' "$log"; then
        cat "$log"
        fail "$*"
    fi
}

for entry in "${plugins[@]}"; do
    IFS='|' read -r suffix stereo mono aux before preset preset_values kept bypass presets <<<"$entry"
    uri=$base_uri$suffix
    export DH_URI=$uri
    for rate in "${rates[@]}"; do
        # Ardour names the take folder after the session's directory.
        name=${uri##*/}-$rate
        dir=$scratch/$name
        DH_SESSION_DIR=$dir DH_SESSION_NAME=$name DH_RATE=$rate DH_RECORD_SECONDS=$record_seconds \
        DH_CONTROLS_STEREO=$stereo DH_CONTROLS_MONO=$mono DH_CONTROLS_AUX=$aux \
            ardour "$dir.make.log" "$dir" ardour7-lua "$DH_LUA_DIR/make-session.lua"

        takes=$dir/interchange/$name/audiofiles
        for track in stereo source; do
            "$session_audio" fill "$takes/Take1_$track-1%L.wav" 0
            "$session_audio" fill "$takes/Take1_$track-1%R.wav" 1
        done
        "$session_audio" fill "$takes/Take1_mono-1.wav" 0
        "$session_audio" write "$dir.stereo-in.wav" "$takes/Take1_stereo-1%L.wav" 0 1
        "$session_audio" write "$dir.mono-in.wav" "$takes/Take1_mono-1.wav" 0

        for place in stereo mono aux; do
            where="$rate Hz on the aux bus"
            [ "$place" = aux ] || where="$rate Hz on the $place track"
            input=$dir.stereo-in.wav connect=()
            # Ardour feeds a mono track's one channel to both inputs.
            [ "$place" = mono ] && input=$dir.mono-in.wav connect=(-c 1:in0 -c 1:in1)
            read -ra settings <<<"${!place}"
            controls=()
            for setting in "${settings[@]}"; do controls+=(-p "$setting"); done
            # lv2file would clamp the output to [-1, 1]; Ardour does not.
            host_tool lv2file --ignore-clipping "${controls[@]}" "${connect[@]}" -i "$input" -o "$dir.$place.lv2file.wav" "$uri" \
                >"$dir.$place.lv2file.log" 2>&1 || { cat "$dir.$place.lv2file.log"; fail "lv2file $uri"; }
            # Beside other work Ardour's export still comes out shifted as a
            # whole now and then, when a latency update races its start (the
            # port resampler's share is off, above; another window remains).
            # The saved session is exported again, at most twice, before the
            # difference counts; the comparison itself is exact.
            for export in 1 2 3; do
                ardour "$dir.$place.export.log" "" ardour7-export -b float -o "$dir.$place.wav" "$dir" "$place"
                "$session_audio" compare "$dir.$place.wav" "$dir.$place.lv2file.wav" && break
                [ "$export" -lt 3 ] || fail "$uri at $where: Ardour's export differs from lv2file's render"
                echo "note: $uri at $where: export $export differs from lv2file's render; exporting the session again"
            done
            echo "ok: $uri at $where: Ardour's export equals lv2file's render"
        done
    done

    name=${uri##*/}-48000
    dir=$scratch/$name
    DH_SESSION_DIR=$dir DH_SESSION_NAME=$name DH_BEFORE=$before DH_PRESET=$preset \
    DH_PRESET_VALUES=$preset_values DH_KEPT=$kept DH_BYPASS_PORT=$bypass \
        ardour "$dir.check.log" "" ardour7-lua "$DH_LUA_DIR/check-plugin.lua"
    listed=$(sed -n 's/^preset: //p' "$dir.check.log" | LC_ALL=C sort | paste -sd, -)
    [ "$listed" = "$presets" ] || fail "Ardour lists the presets of $uri as '$listed', expected '$presets'"
    grep '^loaded preset: \|^bypass through: ' "$dir.check.log" | sed "s|^|ok: $uri: |"
done
