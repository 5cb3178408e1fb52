# Shared by the print server's tests: starts `vm003 server` on free loopback ports with
# its own state and archive, and stops it when the test ends.
# Needs: $vm003, $work (a scratch folder).

# A TCP port of 127.0.0.1 that nothing listens on, and the `count` - 1 after it too.
free_ports() {
    python3 - "${1:-1}" <<'PY'
import random, socket, sys
count = int(sys.argv[1])
for _ in range(200):
    first = random.randint(20000, 60000)
    sockets = []
    try:
        for port in range(first, first + count):
            s = socket.socket()
            s.bind(("127.0.0.1", port))
            sockets.append(s)
    except OSError:
        continue
    finally:
        for s in sockets:
            s.close()
    print(first)
    sys.exit(0)
sys.exit("no free ports")
PY
}

# start_server NAME [vm003 server options...]: state in $work/NAME, archive in
# $work/NAME/archive unless the options name one; sets $port, $raw, $server_pid.
start_server() {
    local name=$1
    shift
    port=$(free_ports 1)
    raw=$(free_ports 3)
    mkdir -p "$work/$name"
    "$vm003" server --listen 127.0.0.1 --port "$port" --raw-port "$raw" --state "$work/$name" "$@" \
        > "$work/$name/out.txt" 2> "$work/$name/log.txt" &
    server_pid=$!
    for _ in $(seq 1 100); do
        if grep -q '^archive:' "$work/$name/out.txt" 2> /dev/null \
            && ipptool -q "ipp://127.0.0.1:$port/ipp/print" get-printer-attributes.test 2> /dev/null; then
            return 0
        fi
        kill -0 "$server_pid" 2> /dev/null || break
        sleep 0.1
    done
    echo "FAIL: the server did not start"
    cat "$work/$name/out.txt" "$work/$name/log.txt"
    return 1
}

stop_server() {
    if [ -n "${server_pid:-}" ] && kill -0 "$server_pid" 2> /dev/null; then
        kill -TERM "$server_pid"
        wait "$server_pid" || true
    fi
    server_pid=
}

# wait_pdfs DIR N: waits (at most 60 s) until DIR holds N PDFs; fails otherwise.
wait_pdfs() {
    for _ in $(seq 1 600); do
        [ "$(find "$1" -maxdepth 1 -name '*.pdf' | wc -l)" -ge "$2" ] && return 0
        sleep 0.1
    done
    echo "FAIL: $1 holds $(find "$1" -maxdepth 1 -name '*.pdf' | wc -l) PDFs, not $2"
    return 1
}

# The printed lines of the sample bill, its printer commands taken out, each line's
# spaces run together; as the bill's code page (PC437) reads them.
bill_lines() {
    python3 - "$1" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
data = re.sub(rb"\x1b(-[01]|[EFGH])", b"", data)
data = re.sub(rb"[\x0e\x0f\x12\x14\r]", b"", data)
for line in data.decode("cp437").replace("\f", "\n").split("\n"):
    line = " ".join(line.split())
    if line:
        print(line)
PY
}

# check_bill_pdf PDF BILL: every line of BILL is in the PDF's text, and the text has no
# control bytes but line ends and form feeds.
check_bill_pdf() {
    pdftotext -layout "$1" "$work/pdf.txt"
    python3 - "$work/pdf.txt" <<'PY' || return 1
import sys
data = open(sys.argv[1], "rb").read()
bad = sorted({b for b in data if b < 0x20 and b not in (0x0a, 0x0c)})
if bad:
    sys.exit(f"FAIL: control bytes {bad} in the PDF's text")
PY
    local text missing=0
    text=$(tr -s ' \n\f' ' ' < "$work/pdf.txt")
    while IFS= read -r line; do
        case "$text" in
        *"$line"*) ;;
        *)
            echo "FAIL: $1 lacks the line: $line"
            missing=1
            ;;
        esac
    done < <(bill_lines "$2")
    return $missing
}

# Writes to FILE an ipptool test that lists the printer's completed jobs with the
# attributes ATTRIBUTES (comma-separated); NAME names the test.
completed_jobs_test() {
    cat > "$1" <<TEST
{
    NAME "$2"
    OPERATION Get-Jobs
    GROUP operation-attributes-tag
    ATTR charset attributes-charset utf-8
    ATTR language attributes-natural-language en
    ATTR uri printer-uri \$uri
    ATTR keyword which-jobs completed
    ATTR keyword requested-attributes $3
    STATUS successful-ok
}
TEST
}
