#!/usr/bin/env bash
# The tutorial of docs/authoring.md, checked against the magazine it builds. Each step's document is the
# ```xml block right after a "<!-- tutorial step N -->" line of the guide, each recipe's the block right
# after a "<!-- recipe NAME -->" line.
#
#   tutorial.sh steps GUIDE EXAMPLE
#       the steps are numbered 1, 2, ... without a gap, and the last one is EXAMPLE/data/Quintora.ZRK
#       byte for byte
#   tutorial.sh check QUINTORA GUIDE EXAMPLE
#       every step, put in place of the document in a copy of EXAMPLE, passes `QUINTORA --check` with
#       exit code 0 and no output at all
#   tutorial.sh recipes QUINTORA GUIDE EXAMPLE
#       the same for every recipe, of which there is at least one
#   tutorial.sh schema SCHEMA GUIDE EXAMPLE DEMO
#       every step, EXAMPLE's and DEMO's documents are valid against SCHEMA (xmllint, libxml2's own
#       validator), and documents with a flag written "yes" or a misspelt event attribute are not
set -u

fail() {
  echo "tutorial.sh: $*" >&2
  exit 1
}

# Writes step N of GUIDE to OUT/stepN.zrk, one file per step, and prints the number of steps. With
# "recipes" as a third argument, the recipes instead, numbered in their order.
extract() {
  local guide=$1 out=$2 kind=${3:-steps}
  awk -v out="$out" -v kind="$kind" '
    kind == "steps" && /^<!-- tutorial step [0-9]+ -->$/ { step = $4; want = 1; next }
    kind == "recipes" && /^<!-- recipe [a-z0-9-]+ -->$/ { step = ++recipes; want = 1; next }
    want && /^```xml$/ { file = out "/step" step ".zrk"; printf "" > file; copying = 1; want = 0; next }
    copying && /^```$/ { close(file); copying = 0; ++count; next }
    copying { print > file; next }
    { want = 0 }
    END { print count + 0 }
  ' "$guide"
}

[ $# -ge 1 ] || fail "usage: tutorial.sh steps GUIDE EXAMPLE | tutorial.sh check|recipes QUINTORA GUIDE EXAMPLE"
mode=$1
shift
case "$mode" in
  steps) [ $# -eq 2 ] || fail "usage: tutorial.sh steps GUIDE EXAMPLE"; guide=$1 example=$2 ;;
  check | recipes)
    [ $# -eq 3 ] || fail "usage: tutorial.sh $mode QUINTORA GUIDE EXAMPLE"
    quintora=$1 guide=$2 example=$3
    ;;
  schema) [ $# -eq 4 ] || fail "usage: tutorial.sh schema SCHEMA GUIDE EXAMPLE DEMO"
    schema=$1 guide=$2 example=$3 demo=$4 ;;
  *) fail "unknown mode $mode" ;;
esac
[ -f "$guide" ] || fail "no guide at $guide"
[ -f "$example/data/Quintora.ZRK" ] || fail "no magazine at $example"

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
kind=steps
[ "$mode" = recipes ] && kind=recipes
count=$(extract "$guide" "$work" "$kind")
[ "$count" -gt 0 ] || fail "$guide has no $kind"
for ((n = 1; n <= count; ++n)); do
  [ -s "$work/step$n.zrk" ] || fail "step $n is missing or empty"
done

if [ "$mode" = steps ]; then
  cmp -s "$work/step$count.zrk" "$example/data/Quintora.ZRK" ||
    fail "step $count differs from $example/data/Quintora.ZRK"
  echo "tutorial.sh: $count steps, the last one is the example's document"
  exit 0
fi

if [ "$mode" = schema ]; then
  command -v xmllint > /dev/null || fail "xmllint is not installed (tools/setup-deps)"
  status=0
  for document in "$work"/step*.zrk "$example/data/Quintora.ZRK" "$demo/data/Quintora.ZRK"; do
    xmllint --noout --schema "$schema" "$document" 2>&1 | grep -v ' validates$' && status=1
  done
  printf '<magazine><item name="a" show="yes"/></magazine>\n' > "$work/flag.zrk"
  printf '<magazine><item name="a" onsubmit="Hide a"/></magazine>\n' > "$work/event.zrk"
  for document in "$work/flag.zrk" "$work/event.zrk"; do
    if xmllint --noout --schema "$schema" "$document" > /dev/null 2>&1; then
      echo "$(basename "$document") should not validate"
      status=1
    fi
  done
  [ $status -eq 0 ] && echo "tutorial.sh: the $count steps, the example and the demo follow the schema"
  exit $status
fi

status=0
for ((n = 1; n <= count; ++n)); do
  magazine="$work/magazine$n"
  cp -R "$example" "$magazine" || fail "cannot copy $example"
  cp "$work/step$n.zrk" "$magazine/data/Quintora.ZRK"
  output=$("$quintora" --check "$magazine" 2>&1)
  code=$?
  if [ $code -ne 0 ] || [ -n "$output" ]; then
    echo "${kind%s} $n: exit code $code"
    [ -n "$output" ] && echo "$output"
    status=1
  fi
done
[ $status -eq 0 ] && echo "tutorial.sh: all $count $kind pass the checker"
exit $status
