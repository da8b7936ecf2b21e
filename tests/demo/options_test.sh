#!/usr/bin/env bash
# zozere_demo's options: help and unknown options print the usage, a bad value
# a one-line message, and both make nothing in the folder it runs in; an
# installation already there is kept unless --fresh is given.
# scripts/run --help prints its header comment and nothing of its code.
# Usage: options_test.sh PATH_TO_ZOZERE_DEMO [PATH_TO_SCRIPTS_RUN]
set -u
demo=$(realpath "$1")
run=${2:+$(realpath "$2")}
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
# ARGS with a bad value: status 2, one line on stderr naming the option
bad=(
  "ROOT --weighings abc"
  "ROOT --weighings 99999999999999999999999"
  "ROOT --weighings -5"
  "ROOT --weighings 12x"
  "ROOT --weighings ''"
  "ROOT --plates 0"
  "ROOT --plates 2.5"
  "ROOT --waiting -1"
  "ROOT --indicators 0"
  "ROOT --indicators 99999999999999999999"
)
for args in "${bad[@]}"; do
  eval "argv=($args)"
  "$demo" "${argv[@]}" >out 2>err
  got=$?
  option=${argv[1]}
  if [[ $got != 2 ]]; then
    echo "FAIL [$args]: status $got, expected 2"; cat err; failed=1
  fi
  if [[ $(wc -l <err) != 1 ]] || ! grep -q -- "$option" err; then
    echo "FAIL [$args]: expected one line naming $option:"; cat err; failed=1
  fi
  made=$(find . -mindepth 1 -not -name out -not -name err)
  if [[ -n $made ]]; then
    echo "FAIL [$args]: made $made"; failed=1
    find . -mindepth 1 -not -name out -not -name err -exec rm -rf {} +
  fi
done

# An existing installation: a plate added meanwhile survives a second run and
# goes with --fresh.
plates() {
  python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
      "SELECT COUNT(*) FROM plaka WHERE ad = ?", (sys.argv[2],)).fetchone()[0])' inst/data/veritabani.dat "$1"
}
# ARGS of the second run | the added plate's rows afterwards
runs=(
  "inst --weighings 1|1"
  "inst --weighings 2 --plates 3|1"
  "inst --fresh --weighings 1|0"
)
for r in "${runs[@]}"; do
  IFS='|' read -r args want <<<"$r"
  rm -rf inst
  if ! "$demo" inst --weighings 3 >out 2>err; then
    echo "FAIL: could not make an installation"; cat err; failed=1; continue
  fi
  python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute(
      "INSERT INTO plaka (ad) VALUES (?)", ("34 KEPT 1",)); c.commit()' inst/data/veritabani.dat
  read -ra argv <<<"$args"
  "$demo" "${argv[@]}" >out 2>err
  got=$?
  if [[ $got != 0 ]]; then
    echo "FAIL [$args]: status $got"; cat err; failed=1
  fi
  if [[ $(plates "34 KEPT 1") != "$want" ]]; then
    echo "FAIL [$args]: the added plate has $(plates "34 KEPT 1") rows, expected $want"; failed=1
  fi
  if [[ $want == 1 ]] && ! grep -q 'kept' err; then
    echo "FAIL [$args]: no word that the installation was kept"; cat err; failed=1
  fi
done
rm -rf inst

if [[ -n $run ]]; then
  for h in --help -h; do
    if ! "$run" "$h" >out 2>err; then
      echo "FAIL [run $h]: status $?"; cat err; failed=1
    fi
    grep -q '^Usage: scripts/run ' out || { echo "FAIL [run $h]: no usage line"; cat out; failed=1; }
    # each line printed is a line of the script's comment header
    while IFS= read -r line; do
      if [[ -n $line ]] && ! grep -qxF -- "# $line" "$run"; then
        echo "FAIL [run $h]: printed a line that is not part of the header: $line"; failed=1
      fi
    done <out
  done
fi

[[ $failed == 0 ]] && echo "zozere_demo options: all cases passed"
exit $failed
