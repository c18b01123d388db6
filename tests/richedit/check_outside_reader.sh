#!/bin/sh
# Checks that RTF written by Nib opens in another word processor with the same words:
# every corpus document is read and written back by nibtool, converted to text by
# LibreOffice (Debian's libreoffice-writer-nogui), and its words compared in order with
# the text nibtool reads. Not part of the test command: LibreOffice is slow to start.
# Usage: check_outside_reader.sh NIBTOOL [FILES...]   (default: the shared RTF corpus)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/outside_check_setup.sh"
status=0
for file in "$@"; do
    name=$(basename "$file" .rtf)
    "$nibtool" rtf "$file" "$work/$name.rtf"
    "$nibtool" text "$file" > "$work/$name.ours.txt"
    soffice -env:UserInstallation=file://"$work"/profile --headless \
        --convert-to 'txt:Text (encoded):UTF8' --outdir "$work" "$work/$name.rtf" > /dev/null 2>&1
    python3 - "$work/$name.ours.txt" "$work/$name.txt" "$name" <<'PY' || status=1
import re, sys
ours = open(sys.argv[1], encoding="utf-8").read().split()
try:
    theirs = open(sys.argv[2], encoding="utf-8-sig").read().split()
except FileNotFoundError:
    print(f"FAIL {sys.argv[3]}: the other reader could not open our file")
    sys.exit(1)
# Longest common subsequence of the word lists, over the words we show.
prev = [0] * (len(theirs) + 1)
for w in ours:
    cur = [0]
    for j, t in enumerate(theirs):
        cur.append(prev[j] + 1 if w == t else max(prev[j + 1], cur[j]))
    prev = cur
share = prev[-1] / len(ours) if ours else 1.0
print(f"{'ok  ' if share >= 0.98 else 'FAIL'} {sys.argv[3]}: {share:.1%} of {len(ours)} words")
sys.exit(0 if share >= 0.98 else 1)
PY
done
exit $status
