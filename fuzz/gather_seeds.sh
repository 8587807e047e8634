#!/bin/sh
# Gathers the seeds of one fuzz target into a directory: the demo family, the
# test fixtures and the shared corpus of GEDCOM files where it lies beside the
# checkout. The fuzzing runs start from them, and the tests replay them.
# Usage: fuzz/gather_seeds.sh TARGET DIR [PROGRAMS]
#   PROGRAMS: the build directory that holds kinscribe and index_seeds
#   (default build/), for the seeds that are made by converting or writing.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
target="$1"
dir="$2"
programs="${3:-$here/build}"
shared="$here/../shared/corpus"
rm -rf "$dir"
mkdir -p "$dir"
case "$target" in
fuzz_gedcom)
    for f in "$here"/demo/*.GED "$here"/tests/fixtures/*.ged "$here"/tests/fixtures/*.GED "$shared"/*.ged "$shared"/*.GED; do
        if [ -f "$f" ]; then cp "$f" "$dir/"; fi
    done ;;
fuzz_pcx)
    for f in "$here"/demo/*.PCX "$here"/tests/fixtures/pcx/*; do if [ -f "$f" ]; then cp "$f" "$dir/"; fi; done ;;
fuzz_text)
    # The recorded dates and names of the GEDCOM files, one per seed.
    cat "$here"/demo/*.GED "$here"/tests/fixtures/*.ged "$shared"/*.ged 2>/dev/null |
        sed -n 's/^[0-9] \(DATE\|NAME\|SURN\) \(.*\)$/\2/p' | tr -d '\r' | sort -u | head -400 |
        split -l 1 - "$dir/t_" ;;
fuzz_keys)
    printf '\033[A\033OP\033[11~\033[1;5A\033[H\033[1~\033[M #!\033[<0;10;5M\033[<2;1;1m' > "$dir/keys" ;;
fuzz_index)
    "$programs/index_seeds" "$dir" ;;
fuzz_records)
    # The demo family converted: its record files and an empty picture file.
    tmp=$(mktemp -d)
    cp "$here/demo/DEMO.GED" "$tmp/"
    (cd "$tmp" && "$programs/kinscribe" --convert DEMO.GED >/dev/null 2>&1) || true
    if [ -f "$tmp/DEMO0/indiv.dta" ]; then
        python3 - "$tmp/DEMO0" "$dir/demo" <<'PY'
import struct, sys
d = sys.argv[1]
parts = [open(d + "/indiv.dta", "rb").read()[:65535], open(d + "/families.dta", "rb").read()[:65535], b""]
keys = bytes([0, 1, 9, 3, 8, 11, 9, 15, 9, 14, 10, 9])
open(sys.argv[2], "wb").write(b"".join(struct.pack("<H", len(p)) + p for p in parts) + keys)
PY
    fi
    rm -rf "$tmp" ;;
*)
    echo "no seeds for $target" >&2
    exit 2 ;;
esac
