#!/bin/sh
# Times "hunspell -l" and "nibtool spell" on the same 2 MB French text, and the checker
# alone (BM_Check2MBFrench). Usage: spell_vs_hunspell.sh BUILD_DIR
set -eu
build=${1:-build-tests}
text=$(mktemp)
trap 'rm -f "$text"' EXIT
p="Aujourd’hui, l’éditeur qu’il préfère enregistre le document dans un fichier compressé ; c’est-à-dire qu’elle n’attend plus jusqu’à midi pour l’ouvrir. Les marges, l’en-tête et le pied de page s’impriment avec le logo ! Quelques fautes se glissent : une pomne, un chevale, des enfents."
while [ "$(wc -c < "$text")" -lt 2097152 ]; do
    for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo "$p"; done >> "$text"
done
echo "hunspell -l -d fr_FR on $(wc -c < "$text") bytes:"
if command -v hunspell >/dev/null; then
    /usr/bin/time -f "%e s" hunspell -l -d fr_FR "$text" | sort | uniq -c
else
    echo "(hunspell is not installed: apt-get install hunspell)"
fi
echo "nibtool spell on the same text:"
/usr/bin/time -f "%e s" "$build/tools/nibtool" spell --lang fr_FR "$text" | sort | uniq -c
"$build/bench/editing/bench_spelling" --benchmark_filter=BM_Check2MBFrench
