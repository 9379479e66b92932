# Puts cycle slips into the phases of a RINEX 2 observation file, for the benchmark with many ambiguity arcs.
# At a record drawn with probability 1/EVERY a satellite's L1 and L2 jump by whole cycles (k and k + d, so
# that their geometry-free combination jumps by metres), and the jump stays to the end of the satellite's
# pass (its first epoch without that satellite). The draws come from a generator of the script's own, so a
# seed gives the same file with any awk.
# Usage: awk -v seed=N -v every=M -f add-slips.awk in.o > out.o
BEGIN {
    if (seed == "") seed = 1
    if (every == "") every = 50
    state = seed % 2147483647
    if (state <= 0) state += 2147483646
    inHeader = 1
}

# Park-Miller minimal standard generator: the next draw in [0, 1).
function draw() {
    state = (16807 * state) % 2147483647
    return state / 2147483647
}

function field(line, i) { return substr(line, 16 * (i - 1) + 1, 16) }

# The line with observation i (1-based, within this line) raised by `cycles`; a blank value stays blank.
function shift(line, i, cycles,    f, v) {
    f = field(line, i)
    v = substr(f, 1, 14)
    if (v ~ /^ *$/) return line
    while (length(f) < 16) f = f " "
    return substr(line, 1, 16 * (i - 1)) sprintf("%14.3f", v + cycles) substr(f, 15, 2) substr(line, 16 * i + 1)
}

inHeader {
    print
    if (substr($0, 61) ~ /^# \/ TYPES OF OBSERV/) {
        if (ntypes == "") ntypes = substr($0, 1, 6) + 0
        for (c = 11; c <= 60; c += 6) {
            t = substr($0, c, 2)
            if (t ~ /[A-Z]/) types[++nt] = t
        }
    }
    if (substr($0, 61) ~ /^END OF HEADER/) {
        inHeader = 0
        for (i = 1; i <= nt; ++i) {
            if (types[i] == "L1") iL1 = i
            if (types[i] == "L2") iL2 = i
        }
        perSat = int((ntypes + 4) / 5)
    }
    next
}

# An epoch: its satellites (with the continuation lines), then their observation lines.
{
    epochLine = $0
    flag = substr(epochLine, 29, 1) + 0
    n = substr(epochLine, 30, 3) + 0
    print
    if (flag > 1) {
        for (r = 0; r < n; ++r) { getline; print }
        next
    }
    list = substr(epochLine, 33, 36)
    for (r = 12; r < n; r += 12) { getline; print; list = list substr($0, 33, 36) }
    delete seen
    for (j = 0; j < n; ++j) {
        s = substr(list, 3 * j + 1, 3)
        seen[s] = 1
        if (!(s in offset1)) { offset1[s] = 0; offset2[s] = 0 }
        if (draw() < 1 / every) {
            k = 1 + int(20 * draw())
            d = 3 + int(5 * draw())
            offset1[s] += k
            offset2[s] += k + d
            ++slips
        }
        for (r = 0; r < perSat; ++r) {
            getline line
            if (offset1[s] != 0) {
                if (iL1 > 5 * r && iL1 <= 5 * r + 5) line = shift(line, iL1 - 5 * r, offset1[s])
                if (iL2 > 5 * r && iL2 <= 5 * r + 5) line = shift(line, iL2 - 5 * r, offset2[s])
            }
            print line
        }
    }
    # a satellite missing at this epoch has ended its pass
    for (s in offset1)
        if (!(s in seen)) { offset1[s] = 0; offset2[s] = 0 }
}

END { if (slips != "") printf "add-slips: %d slips\n", slips > "/dev/stderr" }
