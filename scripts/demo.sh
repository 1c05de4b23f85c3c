#!/usr/bin/env bash
# scripts/demo.sh [--no-install]
# Duskhaven heard and measured, in one command. Installs what is missing
# (scripts/install-deps.sh demo; not with --no-install), builds (the plain
# preset: Release, build/), installs the static bundle under build/demo-install/
# and, with Debian's lv2file as the host, renders through every factory preset
# a dry test phrase that it synthesises with sox, and an impulse. Leaves in
# build/demo/ the sounds, a spectrogram and an envelope plot of each impulse
# response, and prints a table of the presets with their measured RT60.
# Then Duskhaven Mix on an insert: the phrase, dry and wet together, through
# two of its presets, and their impulse responses (wet only) at Diffusion 0
# and 100 %, with spectrograms, RT60 and echo density, in build/demo/mix/.
# Last Duskhaven Hall, in build/demo/hall/: the wet impulse response of its
# defaults and every preset measured with build/acoustics/ir_report (RT60 by
# octave band, echo density, colour and the rest) and its wet level for pink
# noise; for two presets the phrase on an insert, spectrograms, and a plot of
# the RT60 by octave band against the decay curve each sets. Then the cost
# per frame of the three and of the peer reverbs from Debian, in the
# project's own LV2 host (scripts/bench.sh, its peer table only, in shorter
# runs than its own), drawn as a bar chart in build/demo/peer-cost.png.
set -euo pipefail
cd "$(dirname "$0")/.."

install=1
[ "${1:-}" = --no-install ] && install=0

rate=48000
out=build/demo
meter=build/acoustics/decay_meter
density=build/acoustics/echo_density
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step() { printf '==> %s\n' "$*"; }

if [ "$install" -eq 1 ]; then
    step "checking packages"
    scripts/install-deps.sh demo bench
fi

step "building (Release, build/)"
cmake --preset plain >/dev/null
cmake --build --preset plain -j "$(nproc)"

prefix=$PWD/build/demo-install
step "installing the static bundle under $prefix"
rm -rf "$prefix"
cmake --install build --prefix "$prefix" >/dev/null
bundle=$(find "$prefix" -type d -name Duskhaven.lv2)
# lilv looks only here, so the host sees exactly the installed bundle.
export LV2_PATH=${bundle%/*}
uri=$(sed -n 's/^DUSKHAVEN_PLUGIN_URI:[A-Z]*=//p' build/CMakeCache.txt)

# preset_table FILE SYMBOL...: one line per preset of a presets file, in
# N-Triples order: its label and the values it gives the ports named,
# separated by tabs.
preset_table() {
    local file=$1
    shift
    sordi -i turtle -o ntriples "$file" "file://$file" | awk -v symbols="$*" '
        function literal(o) { sub(/^"/, "", o); sub(/"[^"]*$/, "", o); return o }
        {
            subject = $1; predicate = $2
            object = substr($0, length($1) + length($2) + 3); sub(/ \.$/, "", object)
        }
        predicate ~ /rdf-schema#label>$/ { label[subject] = literal(object); order[++n] = subject }
        predicate ~ /lv2core#port>$/     { owner[object] = subject }
        predicate ~ /lv2core#symbol>$/   { symbol[subject] = literal(object) }
        predicate ~ /presets#value>$/    { value[subject] = literal(object) }
        END {
            for (port in owner) setting[owner[port], symbol[port]] = value[port]
            count = split(symbols, wanted, " ")
            for (i = 1; i <= n; ++i) {
                p = order[i]
                line = label[p]
                for (k = 1; k <= count; ++k) line = line "\t" setting[p, wanted[k]]
                print line
            }
        }'
}

# port_defaults FILE SYMBOL...: the defaults a plug-in's description gives
# the ports named, separated by tabs.
port_defaults() {
    local file=$1
    shift
    sordi -i turtle -o ntriples "$file" "file://$file" | awk -v symbols="$*" '
        function literal(o) { sub(/^"/, "", o); sub(/"[^"]*$/, "", o); return o }
        { object = substr($0, length($1) + length($2) + 3); sub(/ \.$/, "", object) }
        $2 ~ /lv2core#symbol>$/  { symbol[$1] = literal(object) }
        $2 ~ /lv2core#default>$/ { value[$1] = literal(object) }
        END {
            for (port in symbol) byName[symbol[port]] = value[port]
            count = split(symbols, wanted, " ")
            for (k = 1; k <= count; ++k) printf "%s%s", byName[wanted[k]], k < count ? "\t" : "\n"
        }'
}

# RT60 in seconds of the plug-in's longest comb alone (base length 3137, right
# channel), once the controls have settled: its delay is about
# 3137 × 2 × clamp(Roomsize, 0.1, 5) samples and each pass round it scales the
# echo by about Decay, so it falls 60 dB after 3 × delay / -log10(Decay)
# samples. The smoothed controls settle a hair off the values set; for the
# factory presets that moves the delay by a sample at most (Chamber's is 3137,
# not 3138) and leaves the printed figure as it is. The shorter combs die
# sooner, so the measured figure is lower.
longest_comb_rt60() {
    awk -v g="$1" -v r="$2" -v fs="$rate" 'BEGIN {
        r = r < 0.1 ? 0.1 : (r > 5 ? 5 : r)
        d = int(3137 * 2 * r) + 1
        if (g >= 1) print "inf"; else printf "%.2f\n", 3 * d / (-log(g) / log(10)) / fs
    }'
}

# A few plucked notes panned across the stereo field and a snare-like burst
# of noise over a low thump, peaking at -18 dBFS as at a reverb send, after
# 0.2 s of silence (the plug-in's controls glide into place after activation)
# and followed by 6 s for the tail.
# sox -R seeds its noise generator, so every run renders the same phrase.
make_phrase() {
    local target=$1 parts=() start note pan
    local -a notes=("0.00 E3 1v0.9,1v0.5" "0.35 B3 1v0.7,1v0.7" "0.70 E4 1v0.5,1v0.9" "1.05 G#4 1v0.8,1v0.6"
                    "2.10 B4 1v0.6,1v0.8")
    for entry in "${notes[@]}"; do
        read -r start note pan <<<"$entry"
        sox -R -n -r "$rate" -c 2 "$work/note-$note.wav" synth 1.4 pluck "$note" fade q 0 1.4 1.0 \
            remix "${pan%,*}" "${pan#*,}" pad "$start"
        parts+=("$work/note-$note.wav")
    done
    sox -R -n -r "$rate" -c 2 "$work/snare-noise.wav" synth 0.18 whitenoise vol 0.5 highpass 400 fade q 0.001 0.18 0.17 pad 1.6
    sox -R -n -r "$rate" -c 2 "$work/snare-body.wav" synth 0.09 sine 185 fade q 0.001 0.09 0.08 pad 1.6
    parts+=("$work/snare-noise.wav" "$work/snare-body.wav")
    sox -R -m "${parts[@]}" -r "$rate" -c 2 -b 32 -e float "$target" gain -n -18 pad 0.2 6
}

# One stereo frame of 0.125 (-18 dBFS, exact in binary) on both channels after
# 0.5 s of silence, then silence for the tail.
make_impulse() {
    local target=$1 seconds=$2
    printf '\x00\x00\x00\x3e\x00\x00\x00\x3e' >"$work/frame.f32"
    sox -t raw -r "$rate" -c 2 -e float -b 32 "$work/frame.f32" -b 32 -e float "$target" pad 0.5 "$seconds"
}

# render LABEL INPUT OUTPUT [PLUGIN_URI [lv2file options...]]
# through the preset LABEL, or at the defaults when LABEL is empty.
render() {
    local label=$1 input=$2 output=$3 plugin=${4:-$uri} preset_option=()
    shift $(($# < 4 ? $# : 4))
    [ -n "$label" ] && preset_option=(-P "$label")
    if ! lv2file -i "$input" -o "$output" "${preset_option[@]}" "$@" "$plugin" >"$work/lv2file.log" 2>&1; then
        cat "$work/lv2file.log" >&2
        return 1
    fi
}

plot_envelope() {
    local curves=$1 png=$2 label=$3 rt60=$4 shown=$5
    gnuplot <<EOF
set terminal pngcairo size 900,420 font ",10"
set output "$png"
stats "$curves" using 2 nooutput
peak = STATS_max
set title "Duskhaven, preset \"$label\": impulse response at $rate Hz, RT60 $rt60 s"
set xlabel "time after the impulse (s)"
set ylabel "level (dB)"
set xrange [0:$shown]
set yrange [-90:5]
set grid
set key top right
plot "$curves" using 1:(\$2 - peak) with lines lw 1 lc rgb "#9db4d0" title "short-time level, 50 ms windows (re its peak)", \
     "" using 1:3 with lines lw 2 lc rgb "#1f4e89" title "energy decay curve (Schroeder)", \
     "" using 1:4 with lines lw 1 dt 2 lc rgb "#c0392b" title "T20 fit (-5 to -25 dB), extended to -60 dB"
EOF
}

rm -rf "$out"
mkdir -p "$out"
step "synthesising the dry test phrase"
make_phrase "$out/dry-phrase.wav"

# Shortest tail first.
presets=$(preset_table "$bundle/presets.ttl" Decay Roomsize Tail_level | while IFS=$'\t' read -r label decay room tail; do
    printf '%s\t%s\t%s\t%s\t%s\n' "$(longest_comb_rt60 "$decay" "$room")" "$label" "$decay" "$room" "$tail"
done | sort -g)
count=$(wc -l <<<"$presets")

rows=()
index=0
while IFS=$'\t' read -r predicted label decay room tail; do
    index=$((index + 1))
    slug=$(tr 'A-Z ' 'a-z-' <<<"$label")
    # Long enough for the decay to fall well past the -25 dB end of the fit.
    ir_seconds=$(awk -v p="$predicted" 'BEGIN { s = p == "inf" ? 60 : int(0.75 * p) + 2; print (s < 3 ? 3 : (s > 60 ? 60 : s)) }')

    step "[$index/$count] $label: rendering the phrase"
    render "$label" "$out/dry-phrase.wav" "$out/$slug.phrase.wav"

    step "[$index/$count] $label: rendering and measuring the impulse response ($ir_seconds s)"
    make_impulse "$work/impulse.wav" "$ir_seconds"
    render "$label" "$work/impulse.wav" "$out/$slug.impulse.wav"
    status=0
    measured=$("$meter" "$out/$slug.impulse.wav" "$out/$slug.curves.dat") || status=$?
    [ "$status" -le 2 ] || exit "$status"
    rt60=$(awk '$1 == "rt60_s" { print $2 }' <<<"$measured")
    ir_peak=$(awk '$1 == "peak_dbfs" { print $2 }' <<<"$measured")
    phrase_peak=$(sox -V1 "$out/$slug.phrase.wav" -n stats 2>&1 | awk '/^Pk lev dB/ { printf "%.2f", $4 }')

    step "[$index/$count] $label: drawing the spectrogram and the envelope"
    shown=$(awk -v r="$rt60" -v s="$ir_seconds" 'BEGIN { t = r == "-" ? s : 1.2 * r + 0.2; print (t > s ? s : (t < 1 ? 1 : t)) }')
    sox -V1 "$out/$slug.impulse.wav" -n remix - trim 0.45 "$shown" gain -n \
        spectrogram -x 900 -y 300 -Z -40 -z 70 -t "Duskhaven, preset \"$label\": impulse response" \
        -c "RT60 $rt60 s at $rate Hz; from 50 ms before the impulse; level re the loudest point" -o "$out/$slug.spectrogram.png"
    plot_envelope "$out/$slug.curves.dat" "$out/$slug.envelope.png" "$label" "$rt60" "$shown"

    rows+=("$(printf '%-13s %6s %9s %11s %9s %13s %12s %9s  %s' "$label" "$decay" "$room" "$tail" "$rt60" "$predicted" \
        "$phrase_peak" "$ir_peak" "$out/$slug.{phrase.wav,impulse.wav,spectrogram.png,envelope.png}")")
done <<<"$presets"

echo
echo "Factory presets at $rate Hz (RT60: T20 of the impulse response's energy decay curve; the"
echo "longest-comb figure is what that comb alone gives; peaks in dBFS, the impulse at -18 dBFS):"
echo
printf '%-13s %6s %9s %11s %9s %13s %12s %9s  %s\n' "preset" "Decay" "Roomsize" "Tail level" "RT60 (s)" \
    "longest comb" "phrase peak" "IR peak" "files"
printf '%s\n' "${rows[@]}"
echo
echo "Dry phrase: $out/dry-phrase.wav; bundle used: $bundle"

# Duskhaven Mix on an insert. The phrase goes through with the preset and
# the plug-in's own Dry (0 dB) and Wet (-12 dB): what a track hears. The
# impulse responses are the reverb alone (Dry off, Wet 0 dB), at Diffusion
# 0 and 100 %.
mix_uri=${uri}Mix
mix_out=$out/mix
mkdir -p "$mix_out"
mix_presets=("Vocal Plate" "Concert Hall")
mix_rows=()
mix_phrases=()
for label in "${mix_presets[@]}"; do
    slug=$(tr 'A-Z ' 'a-z-' <<<"$label")
    step "Duskhaven Mix, $label: the phrase on an insert"
    render "$label" "$out/dry-phrase.wav" "$mix_out/$slug.phrase.wav" "$mix_uri"
    sox -V1 "$mix_out/$slug.phrase.wav" -n remix - gain -n \
        spectrogram -x 900 -y 300 -Z -40 -z 80 -t "Duskhaven Mix, preset \"$label\": the dry phrase on an insert" \
        -c "Dry 0 dB, Wet -12 dB, at $rate Hz; level re the loudest point" -o "$mix_out/$slug.phrase.spectrogram.png"
    make_impulse "$work/impulse.wav" 8
    phrase_peak=$(sox -V1 "$mix_out/$slug.phrase.wav" -n stats 2>&1 | awk '/^Pk lev dB/ { printf "%.2f", $4 }')
    mix_phrases+=("$(printf '%-13s %12s  %s' "$label" "$phrase_peak" "$mix_out/$slug.phrase.{wav,spectrogram.png}")")
    for diffusion in 0 100; do
        options=(-p Dry:-60 -p Wet:0 -p "Diffusion:$diffusion")
        name=$slug.diffusion-$diffusion
        step "Duskhaven Mix, $label: impulse response, Diffusion $diffusion"
        render "$label" "$work/impulse.wav" "$mix_out/$name.impulse.wav" "$mix_uri" "${options[@]}"
        status=0
        measured=$("$meter" "$mix_out/$name.impulse.wav" "$mix_out/$name.curves.dat") || status=$?
        [ "$status" -le 2 ] || exit "$status"
        rt60=$(awk '$1 == "rt60_s" { print $2 }' <<<"$measured")
        dense=$("$density" "$mix_out/$name.impulse.wav")
        mean=$(awk '$1 == "echo_density_mean" { print $2 }' <<<"$dense")
        lowest=$(awk '$1 == "echo_density_min" { print $2 }' <<<"$dense")
        sox -V1 "$mix_out/$name.impulse.wav" -n remix - trim 0.45 1.5 gain -n \
            spectrogram -x 900 -y 300 -Z -40 -z 70 \
            -t "Duskhaven Mix, preset \"$label\", Diffusion $diffusion: impulse response (wet only)" \
            -c "RT60 $rt60 s, echo density $mean (50 to 500 ms) at $rate Hz; from 50 ms before the impulse" \
            -o "$mix_out/$name.spectrogram.png"
        mix_rows+=("$(printf '%-13s %9s %9s %13s %12s  %s' "$label" "$diffusion" "$rt60" "$mean" "$lowest" \
            "$mix_out/$name.{impulse.wav,spectrogram.png}")")
    done
done

echo
echo "Duskhaven Mix at $rate Hz, the phrase on an insert (Dry 0 dB, Wet -12 dB; peak in dBFS):"
echo
printf '%-13s %12s  %s\n' "preset" "phrase peak" "files"
printf '%s\n' "${mix_phrases[@]}"
echo
echo "and its impulse responses, wet only (RT60 as above; echo density 50 to 500 ms after the first"
echo "sound, 1 for noise, near 0 for separate echoes):"
echo
printf '%-13s %9s %9s %13s %12s  %s\n' "preset" "Diffusion" "RT60 (s)" "density mean" "density min" "files"
printf '%s\n' "${mix_rows[@]}"

# Duskhaven Hall. First the defaults and every preset, measured: the wet
# impulse response (Dry off, Wet 0 dB) through build/acoustics/ir_report,
# and the wet's level for pink noise with the cuts open and at full width
# (the conditions under which Wet 0 dB means the input's power) through
# build/acoustics/steady_level. Then two presets heard and drawn: the phrase
# on an insert (the plug-in's own Dry 0 dB and Wet -12 dB), spectrograms of
# it and of the impulse response, and the RT60 by octave band against the
# curve the preset sets.
hall_uri=${uri}Hall
hall_out=$out/hall
mkdir -p "$hall_out"
report=build/acoustics/ir_report
level=build/acoustics/steady_level
noise=build/acoustics/pink_noise
wet_only=(-p Dry:-60 -p Wet:0)
level_conditions=("${wet_only[@]}" -p Low_cut:20 -p High_cut:20000 -p Width:100)
curve_symbols=(Decay_time Low_decay Low_crossover High_decay High_crossover)
bands=(125 250 500 1000 2000 4000 8000)
drawn=("Concert Hall" "Cathedral")

# label ("(defaults)" for the description's defaults), decay time, low and
# high multiples and crossovers (250.0 written as 250); shortest decay first.
hall_settings=$({
    printf '(defaults)\t%s\n' "$(port_defaults "$bundle/DuskhavenHall.ttl" "${curve_symbols[@]}")"
    preset_table "$bundle/hall-presets.ttl" "${curve_symbols[@]}" | sort -t $'\t' -k2,2g
} | awk -F '\t' -v OFS='\t' '{ for (i = 2; i <= NF; ++i) $i = sprintf("%g", $i); print }')
hall_count=$(wc -l <<<"$hall_settings")
rt60_rows=()
tail_rows=()
index=0
while IFS=$'\t' read -r label decay low low_x high high_x; do
    index=$((index + 1))
    preset=$label
    [ "$label" = "(defaults)" ] && preset=""
    slug=$(tr 'A-Z ' 'a-z-' <<<"${preset:-defaults}")
    slowest=$(awk -v t="$decay" -v l="$low" -v h="$high" 'BEGIN { m = l > h ? l : h; print t * (m > 1 ? m : 1) }')
    # Long enough for every band to fall past T30's -35 dB with room.
    ir_seconds=$(awk -v s="$slowest" 'BEGIN { print int(1.5 * s + 1.5) }')
    step "Duskhaven Hall [$index/$hall_count] $label: wet impulse response ($ir_seconds s) and level"
    make_impulse "$work/impulse.wav" "$ir_seconds"
    render "$preset" "$work/impulse.wav" "$hall_out/$slug.impulse.wav" "$hall_uri" "${wet_only[@]}"
    "$report" "$hall_out/$slug.impulse.wav" >"$hall_out/$slug.report.txt"

    # Once the tail has built up (0.35 of the slowest region's RT60 and a
    # second), over 10 s.
    from=$(awk -v s="$slowest" 'BEGIN { printf "%.2f", 0.35 * s + 1 }')
    to=$(awk -v f="$from" 'BEGIN { print f + 10 }')
    "$noise" "$work/pink.wav" "$(awk -v t="$to" 'BEGIN { print t + 0.5 }')" "$rate" 17 -12 >/dev/null
    render "$preset" "$work/pink.wav" "$work/pink.wet.wav" "$hall_uri" "${level_conditions[@]}"
    wet_level=$("$level" "$work/pink.wet.wav" "$work/pink.wav" "$from" "$to" | awk '$1 == "relative_power_db" { print $2 }')

    measured=()
    for band in "${bands[@]}"; do
        measured+=("$(awk -v k="rt60_${band}_s" '$1 == k { print $2 }' "$hall_out/$slug.report.txt")")
    done
    rt60_rows+=("$(printf '%-15s %6s %5s %5s %6s %6s  %6s %6s %6s %6s %6s %6s %6s' "$label" "$decay" "$low" "$high" \
        "$low_x" "$high_x" "${measured[@]}")")
    tail_rows+=("$(awk -v name="$label" -v lvl="$wet_level" -v files="$hall_out/$slug.{impulse.wav,report.txt}" '
        { v[$1] = $2 }
        END {
            printf "%-15s %8s %7s %8s %7s %9s %7s %6s  %s", name, v["echo_density"], v["colour_db"], v["flutter_db"],
                v["stereo_correlation"], v["fine_structure_correlation"],
                v["slap_share"] == "-" ? "-" : sprintf("%.1f", 100 * v["slap_share"]), lvl, files
        }' "$hall_out/$slug.report.txt")")
done <<<"$hall_settings"

# The set curve as steps over the plot's range (T × Low decay below the low
# crossover, T between, T × High decay above the high one) and the measured
# bands, for gnuplot.
write_curves() {
    local slug=$1 decay=$2 low=$3 low_x=$4 high=$5 high_x=$6
    awk -v t="$decay" -v l="$low" -v lx="$low_x" -v h="$high" -v hx="$high_x" 'BEGIN {
        print "# frequency_hz set_rt60_s"
        printf "62.5 %g\n%g %g\n%g %g\n%g %g\n%g %g\n16000 %g\n", l * t, lx, l * t, lx, t, hx, t, hx, h * t, h * t
    }' >"$hall_out/$slug.set-curve.dat"
    {
        echo "# band_hz rt60_s range"
        for band in "${bands[@]}"; do
            awk -v b="$band" '$1 == "rt60_" b "_s" { t = $2 } $1 == "range_" b { r = $2 } END { print b, t == "-" ? "?" : t, r }' \
                "$hall_out/$slug.report.txt"
        done
    } >"$hall_out/$slug.rt60.dat"
}

drawn_rows=()
drawn_phrases=()
panels=()
for label in "${drawn[@]}"; do
    slug=$(tr 'A-Z ' 'a-z-' <<<"$label")
    IFS=$'\t' read -r _ decay low low_x high high_x < <(awk -F '\t' -v l="$label" '$1 == l' <<<"$hall_settings")
    step "Duskhaven Hall, $label: the phrase on an insert, spectrograms"
    render "$label" "$out/dry-phrase.wav" "$hall_out/$slug.phrase.wav" "$hall_uri"
    sox -V1 "$hall_out/$slug.phrase.wav" -n remix - gain -n \
        spectrogram -x 900 -y 300 -Z -40 -z 80 -t "Duskhaven Hall, preset \"$label\": the dry phrase on an insert" \
        -c "Dry 0 dB, Wet -12 dB, at $rate Hz; level re the loudest point" -o "$hall_out/$slug.phrase.spectrogram.png"
    phrase_peak=$(sox -V1 "$hall_out/$slug.phrase.wav" -n stats 2>&1 | awk '/^Pk lev dB/ { printf "%.2f", $4 }')
    drawn_phrases+=("$(printf '%-13s %12s  %s' "$label" "$phrase_peak" "$hall_out/$slug.phrase.{wav,spectrogram.png}")")

    mid=$(awk '$1 == "rt60_mid_s" { print $2 }' "$hall_out/$slug.report.txt")
    density=$(awk '$1 == "echo_density" { print $2 }' "$hall_out/$slug.report.txt")
    colour=$(awk '$1 == "colour_db" { print $2 }' "$hall_out/$slug.report.txt")
    shown=$(awk -v t="$decay" 'BEGIN { print 1.2 * t + 0.3 }')
    sox -V1 "$hall_out/$slug.impulse.wav" -n remix - trim 0.45 "$shown" gain -n \
        spectrogram -x 900 -y 300 -Z -40 -z 70 \
        -t "Duskhaven Hall, preset \"$label\": impulse response (wet only)" \
        -c "RT60 $mid s (500 Hz and 1 kHz), echo density $density, colour $colour dB at $rate Hz; from 50 ms before the impulse" \
        -o "$hall_out/$slug.spectrogram.png"
    write_curves "$slug" "$decay" "$low" "$low_x" "$high" "$high_x"
    panels+=("$slug|$label|$decay|$low|$low_x|$high|$high_x")

    measured=()
    for band in "${bands[@]}"; do
        measured+=("$(awk -v k="rt60_${band}_s" '$1 == k { print $2 }' "$hall_out/$slug.report.txt")")
    done
    drawn_rows+=("$(printf '%-13s %6s %6s %6s %6s %6s %6s %6s %8s %7s  %s' "$label" "${measured[@]}" "$density" "$colour" \
        "$hall_out/$slug.{impulse.wav,spectrogram.png,rt60.dat,set-curve.dat}")")
done

step "Duskhaven Hall: drawing the RT60 by octave band"
{
    echo "set terminal pngcairo size 1100,460 font \",10\""
    echo "set output \"$hall_out/rt60-by-band.png\""
    echo "set multiplot layout 1,${#panels[@]} title \"Duskhaven Hall: RT60 by octave band of the wet impulse response at $rate Hz (build/acoustics/ir_report) against the decay the preset sets\" noenhanced"
    echo "set logscale x 2"
    echo "set xrange [62.5:16000]"
    echo "set xtics (\"125\" 125, \"250\" 250, \"500\" 500, \"1k\" 1000, \"2k\" 2000, \"4k\" 4000, \"8k\" 8000)"
    echo "set xlabel \"octave band (Hz)\""
    echo "set ylabel \"RT60 (s)\""
    echo "set grid"
    echo "set key bottom left"
    for panel in "${panels[@]}"; do
        IFS='|' read -r slug label decay low low_x high high_x <<<"$panel"
        top=$(awk -v t="$decay" -v l="$low" -v h="$high" 'BEGIN { m = l > h ? l : h; m = m > 1 ? m : 1; print 1.25 * t * m }')
        echo "set title \"$label: Decay time $decay s, × $low below $low_x Hz, × $high above $high_x Hz\""
        echo "set yrange [0:$top]"
        echo "unset arrow"
        echo "set arrow from $low_x, graph 0 to $low_x, graph 1 nohead dt 2 lc rgb \"#7f7f7f\""
        echo "set arrow from $high_x, graph 0 to $high_x, graph 1 nohead dt 2 lc rgb \"#7f7f7f\""
        echo "plot \"$hall_out/$slug.set-curve.dat\" using 1:2 with lines lw 3 lc rgb \"#9db4d0\" title \"set (crossovers dashed)\", \\"
        echo "     \"$hall_out/$slug.rt60.dat\" using 1:2 with linespoints pt 7 ps 1.2 lw 1.5 lc rgb \"#c0392b\" title \"measured\""
    done
    echo "unset multiplot"
} | gnuplot

echo
echo "Duskhaven Hall at $rate Hz, the phrase on an insert (Dry 0 dB, Wet -12 dB; peak in dBFS):"
echo
printf '%-13s %12s  %s\n' "preset" "phrase peak" "files"
printf '%s\n' "${drawn_phrases[@]}"
echo
echo "and its impulse responses, wet only (RT60 in s by octave band, T30; echo density 50 to 500 ms;"
echo "colour in dB, 5.6 for noise); RT60 by band drawn in $hall_out/rt60-by-band.png:"
echo
printf '%-13s %6s %6s %6s %6s %6s %6s %6s %8s %7s  %s\n' "preset" 125 250 500 1k 2k 4k 8k "density" "colour" "files"
printf '%s\n' "${drawn_rows[@]}"
echo
echo "Duskhaven Hall, the defaults and every preset at $rate Hz: the decay set (Decay time in s, Low and"
echo "High decay as multiples, crossovers in Hz) and the RT60 measured by octave band (s):"
echo
printf '%-15s %6s %5s %5s %6s %6s  %6s %6s %6s %6s %6s %6s %6s\n' "preset" "decay" "low" "high" "low x" "high x" \
    125 250 500 1k 2k 4k 8k
printf '%s\n' "${rt60_rows[@]}"
echo
echo "and the tail: echo density (50 to 500 ms), colour and flutter (dB), stereo correlation (0.1 to 1 s),"
echo "movement (fine-structure correlation), the largest 1 ms share (%), all by ir_report; and the wet's"
echo "level for pink noise against the input's at Wet 0 dB, the cuts open (dB, steady_level):"
echo
printf '%-15s %8s %7s %8s %7s %9s %7s %6s  %s\n' "preset" "density" "colour" "flutter" "stereo" "movement" "slap" \
    "level" "files"
printf '%s\n' "${tail_rows[@]}"

step "cost per frame against the peers (scripts/bench.sh, its peer table)"
BENCH_FRAMES=960000 BENCH_ROUNDS=3 scripts/bench.sh --no-install --benchmark_filter=NONE
cp build-bench/peer-cost.png build-bench/peer-cost.dat "$out/"
echo "The chart: $out/peer-cost.png"
