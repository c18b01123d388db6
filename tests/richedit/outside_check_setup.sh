# Sourced by the checks of written RTF against another word processor: takes NIBTOOL and
# the files (the shared RTF corpus beside the repository when none are given), and makes a
# scratch folder `work` removed on exit.
nibtool=${1:?usage: $0 NIBTOOL [FILES...]}
shift
shared=$here/../../../shared
if [ $# -eq 0 ]; then
    if [ ! -d "$shared/corpus/rtf" ]; then
        echo "No files given and no shared RTF corpus at $shared/corpus/rtf: nothing to check."
        exit 0
    fi
    set -- "$shared"/corpus/rtf/*.rtf
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
