#!/usr/bin/env bash
# The command line over folders under /var/tmp, as a user runs it outside the build root: the model and
# the workbook there, the data folder there (made by the command) and the current folder there, all given
# as relative paths. The rows must be printed, the result CSV must be on disk in that data folder and read
# back by a later session, and the build root must stay as it was. Then folders that would cover the
# root's own files (the cache of roots, /var, /var/lib, /etc) must be refused with the reason, exit status
# 2 and nothing made in them. ./gridmark test runs it after the plain build's tests; it needs that build.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
gridmark=$repo/gridmark
workbook=$repo/${GRIDMARK_CLI_BUILD:-build/plain}/samples/SampleIndustryMapping.xlsx

work=$(mktemp -d /var/tmp/gridmark-cli.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
output=""
fail() {
  printf '%s\n' "$output" | tail -n 20 >&2
  echo "command-line folder check FAILED: $*" >&2
  exit 1
}

[ -f "$workbook" ] || fail "no sample workbook at $workbook (build the command line first)"
mkdir "$work/in"
cp "$repo/samples/SampleHouse.ifc" "$workbook" "$work/in/"
root=$(cd "$repo" && bash -c 'source tools/root.sh; root_path')
listing_before=$(ls -la "$root" "$root/var" "$root/var/tmp")

status=0
output=$(cd "$work" && "$gridmark" validate in/SampleHouse.ifc --workbook in/SampleIndustryMapping.xlsx \
  --data-dir data 2>&1) || status=$?
[ "$status" = 0 ] || fail "validate under $work ended with status $status"
rows=$(grep -c '^ *[0-9][0-9]*  ' <<< "$output" || true)
[ "$rows" -gt 0 ] || fail "validate printed no rows"
csv=$(compgen -G "$work/data/Gridmark Validator/*/GridmarkValidatorResult.csv" || true)
[ -n "$csv" ] || fail "no result CSV in $work/data"
grep -qxF "result CSV: $csv" <<< "$output" || fail "validate did not name the result CSV $csv"
[ "$(wc -l < "$csv")" = "$rows" ] || fail "the result CSV holds $(wc -l < "$csv") rows, the table $rows"

status=0
output=$(cd "$work/in" && "$gridmark" results SampleHouse.ifc --data-dir ../data 2>&1) || status=$?
[ "$status" = 0 ] || fail "results under $work ended with status $status"
[ "$(grep -c '^ *[0-9][0-9]*  ' <<< "$output" || true)" = "$rows" ] || fail "results did not list the $rows rows"
[ "$(ls -la "$root" "$root/var" "$root/var/tmp")" = "$listing_before" ] || fail "the build root changed"

cache=$(dirname -- "$root")
for folder in "$cache/gridmark-cli-check" /var /var/lib /etc/gridmark-cli-check; do
  status=0
  output=$(cd "$work" && "$gridmark" validate in/SampleHouse.ifc --data-dir "$folder" 2>&1) || status=$?
  [ "$status" = 2 ] || fail "--data-dir $folder ended with status $status, not 2"
  grep -q "^gridmark: cannot use $folder inside the build root: " <<< "$output" || fail "--data-dir $folder gave no reason"
  [ ! -e "$folder" ] || [ "$folder" = /var ] || [ "$folder" = /var/lib ] || fail "--data-dir $folder was made"
done
echo "command-line folder check passed: validate and results under $work, four folders refused"
