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
running=0
for t in $targets; do
    "$here/fuzz/gather_seeds.sh" "$t" "$out/seeds_$t"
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
