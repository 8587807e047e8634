#!/bin/sh
# Builds the fuzz targets, gathers their seeds and runs each target for a
# time, at most three at once, each at low priority; the last lines of each
# run's log (with libFuzzer's cov and ft figures) go to build-fuzz/NAME.log.
# Usage: fuzz/run_fuzzers.sh [seconds] [target ...]   (default 600 s, every target)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-fuzz"
seconds="${1:-600}"
[ $# -gt 0 ] && shift
targets="$*"
[ -n "$targets" ] || targets="fuzz_gedcom fuzz_pcx fuzz_records fuzz_text fuzz_keys"
"$here/fuzz/build_fuzzers.sh" $targets
shared="$here/../shared/corpus"

seeds() {
    dir="$out/seeds_$1"
    mkdir -p "$dir"
    case "$1" in
    fuzz_gedcom)
        for f in "$here"/demo/*.GED "$here"/tests/fixtures/*.ged "$here"/tests/fixtures/*.GED "$shared"/*.ged "$shared"/*.GED; do
            [ -f "$f" ] && cp "$f" "$dir/"
        done ;;
    fuzz_pcx)
        for f in "$here"/demo/*.PCX "$here"/tests/fixtures/pcx/*; do [ -f "$f" ] && cp "$f" "$dir/"; done ;;
    fuzz_text)
        # The recorded dates and names of the GEDCOM files, one per seed.
        cat "$here"/demo/*.GED "$here"/tests/fixtures/*.ged "$shared"/*.ged 2>/dev/null |
            sed -n 's/^[0-9] \(DATE\|NAME\|SURN\) \(.*\)$/\2/p' | tr -d '\r' | sort -u | head -400 |
            split -l 1 - "$dir/t_" ;;
    fuzz_keys)
        printf '\033[A\033OP\033[11~\033[1;5A\033[H\033[1~\033[M #!\033[<0;10;5M\033[<2;1;1m' > "$dir/keys" ;;
    fuzz_records)
        # The demo family converted: its record files and an empty picture file.
        tmp=$(mktemp -d)
        cp "$here/demo/DEMO.GED" "$tmp/"
        (cd "$tmp" && "$here/build/kinscribe" --convert DEMO.GED >/dev/null 2>&1) || true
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
    esac
}

running=0
for t in $targets; do
    seeds "$t"
    mkdir -p "$out/corpus_$t"
    (cd "$out" && nice ./"$t" -max_total_time="$seconds" -max_len=65536 -close_fd_mask=1 -timeout=20 -rss_limit_mb=2048 \
        "corpus_$t" "seeds_$t" > "$out/$t.full.log" 2>&1; echo "exit $?" >> "$out/$t.full.log"; \
        tail -25 "$out/$t.full.log" > "$out/$t.log") &
    running=$((running + 1))
    if [ "$running" -ge 3 ]; then
        wait
        running=0
    fi
done
wait
