#!/usr/bin/env bash
# zozere_demo's options: help and unknown options print the usage and make
# nothing in the folder it runs in.
# Usage: options_test.sh PATH_TO_ZOZERE_DEMO
set -u
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# ARGS | expected status | where the usage goes (out or err)
cases=(
  "--help|0|out"
  "-h|0|out"
  "--bogus|2|err"
  "-x|2|err"
  "ROOT --nonsense|2|err"
  "ROOT --help|0|out"
  "|2|err"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args want where <<<"$c"
  read -ra argv <<<"$args"
  "$demo" "${argv[@]}" >out 2>err
  got=$?
  if [[ $got != "$want" ]]; then
    echo "FAIL [$args]: status $got, expected $want"; failed=1
  fi
  if ! grep -q '^usage: ' "$where"; then
    echo "FAIL [$args]: no usage on std$where"; cat out err; failed=1
  fi
  made=$(find . -mindepth 1 -not -name out -not -name err)
  if [[ -n $made ]]; then
    echo "FAIL [$args]: made $made"; failed=1
    find . -mindepth 1 -not -name out -not -name err -exec rm -rf {} +
  fi
done
[[ $failed == 0 ]] && echo "zozere_demo options: all cases passed"
exit $failed
