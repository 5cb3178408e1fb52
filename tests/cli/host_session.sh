#!/bin/sh
# Runs a scripted session through the real `vm003 host` and compares every response
# line with the expected one. Usage: host_session.sh VM003 REQUESTS EXPECTED
set -eu
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
VM003_ROOT="$root" "$1" host --headless < "$2" > "$root/actual.jsonl"
diff -u "$3" "$root/actual.jsonl"
