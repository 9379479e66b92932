# Makes a high-rate day from a RINEX 2 observation file, for the benchmark only: between two neighbouring
# epochs of a satellite's pass (at most MAXGAP s apart) its observations are interpolated linearly to every
# RATE seconds (1 by default, a divisor of the file's interval); the flags of the interpolated records are
# blank. The run's cost depends on the epochs, not on the physics, so the values need only be smooth. One
# day of one station only (the epoch's date is kept).
# Usage: awk [-v rate=S] [-v maxgap=S] -f high-rate.awk in.o > out.o
BEGIN {
    if (rate == "") rate = 1
    if (maxgap == "") maxgap = 30
    inHeader = 1
}

inHeader {
    if (substr($0, 61) ~ /^INTERVAL/) {
        printf "%10.4f%50s%s\n", rate, "", substr($0, 61)
        next
    }
    print
    if (substr($0, 61) ~ /^# \/ TYPES OF OBSERV/ && ntypes == "") ntypes = substr($0, 1, 6) + 0
    if (substr($0, 61) ~ /^END OF HEADER/) {
        inHeader = 0
        perSat = int((ntypes + 4) / 5)
    }
    next
}

# Reading: epoch e's date, seconds of the day, satellites and their observation fields.
{
    flag = substr($0, 29, 1) + 0
    n = substr($0, 30, 3) + 0
    if (flag > 1) {
        for (r = 0; r < n; ++r) getline
        next
    }
    ++ne
    date[ne] = substr($0, 1, 9)
    sec[ne] = 3600 * substr($0, 10, 3) + 60 * substr($0, 13, 3) + substr($0, 16, 11)
    list = substr($0, 33, 36)
    for (r = 12; r < n; r += 12) { getline; list = list substr($0, 33, 36) }
    nsat[ne] = n
    for (j = 1; j <= n; ++j) {
        s = substr(list, 3 * j - 2, 3)
        sat[ne, j] = s
        has[ne, s] = 1
        obs = ""
        for (r = 0; r < perSat; ++r) {
            getline line
            obs = obs sprintf("%-80s", line)
        }
        for (i = 1; i <= ntypes; ++i) {
            value[ne, s, i] = substr(obs, 16 * i - 15, 14)
            flags[ne, s, i] = substr(obs, 16 * i - 1, 2)
        }
    }
}

function epochLine(e, t, count, sats,    h, mi, ss, r, line) {
    h = int(t / 3600)
    mi = int((t - 3600 * h) / 60)
    ss = t - 3600 * h - 60 * mi
    line = sprintf("%s%3d%3d%11.7f  0%3d", date[e], h, mi, ss, count)
    for (r = 0; r < count; ++r) {
        if (r > 0 && r % 12 == 0) { print line; line = sprintf("%32s", "") }
        line = line substr(sats, 3 * r + 1, 3)
    }
    print line
}

END {
    for (e = 1; e <= ne; ++e) {
        step = e < ne ? sec[e + 1] - sec[e] : 0
        if (step < rate || step > maxgap) step = rate
        for (k = 0; k < step; k += rate) {
            # at the epoch itself every satellite, in between those whose pass goes on
            sats = ""
            count = 0
            for (j = 1; j <= nsat[e]; ++j) {
                s = sat[e, j]
                if (k == 0 || ((e + 1, s) in has)) { sats = sats s; ++count }
            }
            if (count == 0) continue
            epochLine(e, sec[e] + k, count, sats)
            for (j = 0; j < count; ++j) {
                s = substr(sats, 3 * j + 1, 3)
                line = ""
                for (i = 1; i <= ntypes; ++i) {
                    v0 = value[e, s, i]
                    if (k == 0) {
                        field = v0 flags[e, s, i]
                    } else {
                        v1 = value[e + 1, s, i]
                        if (v0 ~ /^ *$/ || v1 ~ /^ *$/)
                            field = sprintf("%16s", "")
                        else
                            field = sprintf("%14.3f  ", v0 + (v1 - v0) * k / step)
                    }
                    line = line field
                    if (i % 5 == 0 || i == ntypes) {
                        sub(/ +$/, "", line)
                        print line
                        line = ""
                    }
                }
            }
        }
    }
}
