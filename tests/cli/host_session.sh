#!/bin/sh
# Runs a scripted session through the real `vm003 host` from the repository's root (so
# that the session names files relative to it) and compares every response line with
# the expected one. Usage: host_session.sh VM003 REQUESTS EXPECTED
set -eu
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cd "$(dirname "$0")/../.."
VM003_ROOT="$root" VM003_SPOOL_DIR= VM003_CALCULATOR= "$1" host --headless < "$2" > "$root/actual.jsonl"
diff -u "$3" "$root/actual.jsonl"
