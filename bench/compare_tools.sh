#!/bin/sh
# Our aging report against `ledger balance` and `hledger balance` on the same transactions, in
# one interleaved loop: the benchmarks' data set of 2,000 accounts and about 1,000,000 entries
# (kept in $KESTREL_BENCH_DATA), exported with --export-journal, then ROUNDS rounds of the three
# one after the other. Prints each time and the medians, in milliseconds of wall-clock time.
#
#   KESTREL_BENCH_DATA=/tmp/kestrel-data bench/compare_tools.sh [BUILD] [ROUNDS]
set -eu
BUILD=${1:-build}
ROUNDS=${2:-3}
: "${KESTREL_BENCH_DATA:?set KESTREL_BENCH_DATA to the folder of the kept data sets}"
SET="$KESTREL_BENCH_DATA/2000-1000000-0"
JOURNAL="$SET/books.journal"

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The data set (built by the first run of the benchmark) and its journal.
"$BUILD/kestrel_bench" --benchmark_filter='BM_BlockReadAmountsOnly/2000/1000000' >/dev/null
[ -s "$JOURNAL" ] || "$BUILD/kestrel" --home "$SET" --export-journal "$JOURNAL"

ours="" ledger_ms="" hledger_ms=""
for round in $(seq "$ROUNDS"); do
  # One aging round of the benchmark (the set opened, the report printed to memory): the mean
  # of the iterations it makes in its shortest time.
  t=$("$BUILD/kestrel_bench" --benchmark_filter='BM_AgingReport/2000/1000000' \
        --benchmark_min_time=0.01 --benchmark_format=csv 2>/dev/null |
      awk -F, '/BM_AgingReport/ { printf "%.1f", $3 }')
  start=$(now_ms); ledger -f "$JOURNAL" balance >/dev/null; end=$(now_ms)
  l=$((end - start))
  start=$(now_ms); hledger -f "$JOURNAL" balance >/dev/null; end=$(now_ms)
  h=$((end - start))
  ours="$ours $t" ledger_ms="$ledger_ms $l" hledger_ms="$hledger_ms $h"
  echo "round $round: aging $t ms, ledger balance $l ms, hledger balance $h ms"
done
m_ours=$(echo "$ours" | tr ' ' '\n' | grep . | median)
m_ledger=$(echo "$ledger_ms" | tr ' ' '\n' | grep . | median)
m_hledger=$(echo "$hledger_ms" | tr ' ' '\n' | grep . | median)
echo "medians of $ROUNDS: aging $m_ours ms, ledger balance $m_ledger ms, hledger balance $m_hledger ms"
awk -v o="$m_ours" -v l="$m_ledger" -v h="$m_hledger" \
  'BEGIN { printf "ledger / aging %.0f x, hledger / aging %.0f x\n", l / o, h / o }'
