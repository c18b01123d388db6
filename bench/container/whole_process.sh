#!/bin/bash
# Whole-process timings of nibtool's container commands, each run in turn with an independent
# program on the same bytes:
#   nibtool lzh decompress   against lhasa extracting the same LZH stream (wrapped in an archive)
#   nibtool lzh compress     against jlha, an independent -lh5- encoder
#   nibtool nib create/extract --no-compress (the cipher alone)
#                            against openssl enc -bf-ecb / -d on the same bytes
# and, when the formats benchmark is built, opening and saving a 10 MB document as .nib
# against .rtf in the editor's own code.
# Programs that are not installed are skipped with a note; none of them is needed to build or
# test. Prints medians of the wall clock (and of user + system time) and the ratios.
#
# Usage: bench/container/whole_process.sh [BUILD_DIR]
#   BUILD_DIR  where nibtool was built (default: build-bench, else build-tests)
#   RUNS=5     runs of each command
#   SIZE_MB=20 size of the text
#   WORK=dir   folder for the files (default: a new one under TMPDIR). Our tool flushes every
#              output to the disk before renaming it into place, the others do not: on a slow
#              disk WORK=/dev/shm compares the programs rather than the disk.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
    build="$root/build-bench"
    [ -x "$build/tools/nibtool" ] || build="$root/build-tests"
fi
nibtool="$build/tools/nibtool"
[ -x "$nibtool" ] || { echo "no nibtool in $build/tools: build it first" >&2; exit 1; }
runs=${RUNS:-5}
size_mb=${SIZE_MB:-20}
work=$(mktemp -d "${WORK:-${TMPDIR:-/tmp}}/nib-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Text like the documents the editor saves: the repository's text and RTF samples, repeated.
data="$root/tests/container/data"
: > text.txt
while [ "$(stat -c %s text.txt)" -lt $((size_mb << 20)) ]; do
    cat "$data/text_300k.txt" "$data/rtf_60k.rtf" >> text.txt
done
truncate -s $((size_mb << 20)) text.txt
printf 'mot de passe 123' > password # 16 bytes: the same key for openssl, in hex
key_hex=$(od -An -tx1 password | tr -d ' \n')

# Prints "wall cpu" in seconds for one run of the command, its output thrown away.
timed() {
    local TIMEFORMAT='%R %U %S' t
    t=$({ time "$@" > /dev/null 2>&1; } 2>&1) || { echo "failed: $*" >&2; exit 1; }
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<< "$t"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare LABEL GOAL -- OUR COMMAND -- THEIR COMMAND: runs both in turn, prints the medians
# and how many times faster ours is (their median / ours).
compare() {
    local label=$1 goal=$2 ours=() theirs=() i
    shift 3
    while [ "$1" != "--" ]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    : > ours.t
    : > theirs.t
    for ((i = 0; i < runs; i++)); do
        timed "${ours[@]}" >> ours.t
        timed "${theirs[@]}" >> theirs.t
    done
    local ow oc tw tc
    ow=$(cut -d' ' -f1 ours.t | median)
    oc=$(cut -d' ' -f2 ours.t | median)
    tw=$(cut -d' ' -f1 theirs.t | median)
    tc=$(cut -d' ' -f2 theirs.t | median)
    awk -v l="$label" -v g="$goal" -v ow="$ow" -v oc="$oc" -v tw="$tw" -v tc="$tc" 'BEGIN {
        printf "%-44s nibtool %6.3f s (cpu %6.3f)  other %6.3f s (cpu %6.3f)  %5.2fx wall, %5.2fx cpu  goal %s\n",
               l, ow, oc, tw, tc, tw / ow, tc / oc, g }'
}

have() { command -v "$1" > /dev/null 2>&1; }

echo "$size_mb MB of text, $runs runs each, medians; in $work; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$nibtool" lzh compress text.txt text.lzf

if have lhasa; then
    # The same bit stream in a level-0 -lh5- archive: header with the sizes and the CRC-16 of
    # the original, the bits after our 4-byte size field, and the end mark.
    perl -e '
        my @t; for my $i (0 .. 255) { my $c = $i; $c = $c & 1 ? ($c >> 1) ^ 0xA001 : $c >> 1 for 1 .. 8; $t[$i] = $c }
        my $crc = 0; open my $in, "<:raw", "text.txt" or die; my $buf;
        while (read $in, $buf, 1 << 16) { $crc = ($crc >> 8) ^ $t[($crc ^ $_) & 0xFF] for unpack "C*", $buf }
        open my $z, "<:raw", "text.lzf" or die; local $/; my $lzf = <$z>;
        my ($size, $bits) = (unpack("V", $lzf), substr($lzf, 4));
        my $name = "lhasa.out";
        my $body = "-lh5-" . pack("VVVCCC", length $bits, $size, 0x5A000000, 0x20, 0, length $name) . $name . pack("v", $crc);
        open my $out, ">:raw", "text.lzh" or die;
        print $out pack("CC", length $body, unpack("%8C*", $body)), $body, $bits, "\0";'
    compare "lzh decompress vs lhasa extraction" ">= 2x" \
        -- "$nibtool" lzh decompress text.lzf nibtool.out -- lhasa xqf text.lzh
    cmp -s nibtool.out text.txt && cmp -s lhasa.out text.txt || { echo "outputs differ" >&2; exit 1; }
else
    echo "lzh decompress vs lhasa: skipped, lhasa is not installed (apt-get install lhasa)"
fi

if have jlha; then
    compare "lzh compress vs jlha" ">= 2x" \
        -- "$nibtool" lzh compress text.txt again.lzf -- sh -c 'rm -f jlha.lzh; exec jlha a jlha.lzh text.txt'
else
    echo "lzh compress vs jlha: skipped, jlha is not installed (apt-get install jlha-utils)"
fi

if have openssl && openssl enc -provider legacy -provider default -bf-ecb -K "$key_hex" \
    -in password -out /dev/null 2> /dev/null; then
    bf=(openssl enc -provider legacy -provider default -bf-ecb -K "$key_hex")
    "$nibtool" nib create text.nib a=text.txt --no-compress --password-file password
    "${bf[@]}" -in text.txt -out text.bf
    compare "nib create --no-compress vs openssl enc" ">= 1x" \
        -- "$nibtool" nib create made.nib a=text.txt --no-compress --password-file password \
        -- "${bf[@]}" -in text.txt -out made.bf
    compare "nib extract (no compression) vs openssl -d" ">= 1x" \
        -- "$nibtool" nib extract text.nib a extracted.txt --password-file password \
        -- "${bf[@]}" -d -in text.bf -out deciphered.txt
    cmp -s extracted.txt text.txt && cmp -s deciphered.txt text.txt || { echo "outputs differ" >&2; exit 1; }
else
    echo "nib create/extract vs openssl: skipped, openssl with Blowfish is not installed"
fi

forms="$build/bench/formats/formats_bench"
if [ -x "$forms" ]; then
    QT_QPA_PLATFORM=offscreen "$forms" --benchmark_filter='(Open|Save)(Rtf|Nib)' \
        --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2> /dev/null | awk -F, '
        $1 ~ /_median"?$/ {
            name = $1; gsub(/"|BM_|\/iterations:[0-9]+|\/process_time|_median/, "", name)
            t[name] = $3; c[name] = $4
        }
        # The wall clock, and the CPU time of the whole process (the compressing threads too).
        function row(label, nib, rtf, note) {
            printf "%-44s .nib %6.0f ms (cpu %6.0f)  .rtf %6.0f ms (cpu %6.0f)  %+5.1f%% wall, %+5.1f%% cpu  %s\n",
                   label, t[nib], c[nib], t[rtf], c[rtf], (t[nib] / t[rtf] - 1) * 100,
                   (c[nib] / c[rtf] - 1) * 100, note
        }
        END {
            row("editor: open 10 MB", "OpenNib", "OpenRtf", "goal <= +10%")
            row("editor: save 10 MB", "SaveNib", "SaveRtf", "goal <= +10%")
            if ("SaveNibLongestMatches" in t)
                row("editor: save 10 MB, longest matches (before)", "SaveNibLongestMatches",
                    "SaveRtf", "")
        }'
else
    echo "editor open/save: skipped, $forms is not built"
fi
