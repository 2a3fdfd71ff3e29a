#!/usr/bin/env bash
# simhost serve and the plans it is given: a folder, a device or a FIFO is
# refused at once with the reason (status 2); a source inside the plan
# folder is imported under a free name there, never over the source or an
# unrelated plan beside it, and an FS2004 .pln there is imported, not taken
# for an FMC plan; an upload takes a free name too, never replacing a plan
# or writing through a link.
#
#   plan_files.sh SIMHOST GAUGE_DIR SAMPLES_DIR
set -u
simhost=$1 gauges=$2 samples=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/serve-files.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

mkdir folder
mkfifo fifo
for input in folder:"it is a folder" fifo:"it is a FIFO (a named pipe), not a file" \
        /dev/zero:"it is a device, not a file"; do
    timeout 20 "$simhost" serve --plan "${input%%:*}" --listen 127.0.0.1:0 --gauges "$gauges" \
        >out.txt 2>&1 </dev/null
    status=$?
    [ $status -eq 2 ] || fail "serve --plan ${input%%:*}: status $status, not 2"
    grep -qF "cannot read ${input%%:*}: ${input#*:}" out.txt || { fail "no reason for ${input%%:*}:"; cat out.txt; }
done

# serve DIR PLAN [UPLOAD...]: starts serve on DIR with PLAN, waits for its
# address, uploads each NAME=FILE and waits for it to be taken, then stops
# it with Ctrl-C.
serve() {
    local dir=$1 plan=$2
    shift 2
    "$simhost" serve --plan "$plan" --dir "$dir" --listen 127.0.0.1:0 --gauges "$gauges" >"$dir.out" 2>&1 </dev/null &
    local pid=$! i upload
    for i in $(seq 1 300); do
        grep -q "http://" "$dir.out" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    grep -q "http://" "$dir.out" || { fail "serve on $dir did not start:"; cat "$dir.out"; }
    local address
    address=$(sed -n 's|.*\(http://[^/]*/\).*|\1|p' "$dir.out" | head -n 1)
    # An upload comes from the page: its origin and the token its HTML carries.
    local token
    token=$(curl -s "$address" | sed -n 's|.*name="serve-token" content="\([0-9a-f]*\)".*|\1|p')
    for upload in "$@"; do
        curl -s -o "$dir.answer" -X POST --data-binary "@${upload#*=}" \
            -H 'Content-Type: application/octet-stream' -H "Origin: ${address%/}" -H "X-Serve-Token: $token" \
            "${address}api/upload?name=${upload%%=*}"
        grep -q '"plan"' "$dir.answer" || { fail "upload ${upload%%=*} refused: $(cat "$dir.answer")"; }
        sleep 1 # the panel thread writes it at its next frame
    done
    kill -INT $pid 2>/dev/null
    wait $pid
}

# An X-Plane source in the plan folder, beside an unrelated src.pln.
plans=one/NavData/FlightPlans
mkdir -p $plans
cp "$samples/xp11-kbos-kpvd.fms" $plans/src.fms
echo "a plan of my own" >$plans/src.pln
serve one "$work/$plans/src.fms"
[ "$(cat $plans/src.pln)" = "a plan of my own" ] || fail "serve replaced src.pln beside its source"
grep -q '\[WAYPOINTS\]' $plans/src-2.pln 2>/dev/null || fail "the import is not in src-2.pln: $(ls $plans)"

# An FS2004 source that is itself in the plan folder.
plans=two/NavData/FlightPlans
mkdir -p $plans
cp "$samples/fs9-egpb-egpa.pln" $plans/src.pln
serve two "$work/$plans/src.pln"
cmp -s $plans/src.pln "$samples/fs9-egpb-egpa.pln" || fail "serve replaced its FS2004 source"
grep -q '\[WAYPOINTS\]' $plans/src-2.pln 2>/dev/null || { fail "the FS2004 source was not imported:"; cat two.out; }
# Uploads never replace a plan already there, nor write through a link:
# each takes the first free name.
plans=three/NavData/FlightPlans
mkdir -p $plans
cp "$samples/../../../data/NavData/FlightPlans/KLAX-KSAN.pln" $plans/mytrip.pln
cp $plans/mytrip.pln mine.pln
echo "outside the plan folder" >outside.txt
ln -s "$work/outside.txt" $plans/ZLINK.pln
serve three "$work/$plans/mytrip.pln" mytrip.pln="$samples/route-lszh-lszb.gpx" \
    ZLINK.gpx="$samples/route-lszh-lszb.gpx"
cmp -s $plans/mytrip.pln mine.pln || fail "an upload replaced mytrip.pln"
[ "$(cat outside.txt)" = "outside the plan folder" ] || fail "an upload wrote through a link"
[ -L $plans/ZLINK.pln ] || fail "an upload replaced the link ZLINK.pln"
for taken in mytrip-2.pln ZLINK-2.pln; do
    grep -q '\[WAYPOINTS\]' $plans/$taken 2>/dev/null || fail "no upload in $taken: $(ls $plans)"
done
exit $failed
