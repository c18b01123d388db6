#!/bin/sh
# Checks that RTF written by Nib keeps the formatting another word processor reads from
# the original: every corpus document is read and written back by nibtool, both files are
# judged by the shared rtf_format.py (LibreOffice, Debian's libreoffice-writer-nogui), and
# each attribute whose share is below 0.99 is printed. Not part of the test command: each
# file takes seconds. The original is copied beside the written file, so links relative to
# the document's folder resolve alike in both.
# Usage: check_outside_format.sh NIBTOOL [FILES...]   (default: the shared RTF corpus)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/outside_check_setup.sh"
judge=$shared/tools/rtf_format.py
if [ ! -f "$judge" ]; then
    echo "No $judge beside the repository: nothing to judge with."
    exit 0
fi
status=0
for file in "$@"; do
    name=$(basename "$file" .rtf)
    cp "$file" "$work/$name.orig.rtf"
    "$nibtool" rtf "$file" "$work/$name.rtf"
    low=$(python3 "$judge" compare "$work/$name.orig.rtf" "$work/$name.rtf" |
        awk '$2 + 0 == $2 && $2 < 0.99 && $1 != "overall" { printf "%s=%s ", $1, $2 }')
    if [ -n "$low" ]; then
        echo "LOW  $name: $low"
        status=1
    else
        echo "ok   $name"
    fi
done
exit $status
