# Plots one GNUPlot file of a tarvo run on the current terminal:
#
#     gnuplot -p -c doc/plots.gp iono_linear build/demo/iono_linear.dat    (-gpi: delay and rate)
#     gnuplot -p -c doc/plots.gp iono_epoch  build/demo/iono_epoch.dat     (-gpe: epoch-wise delay)
#     gnuplot -p -c doc/plots.gp dcb         build/demo/dcb.dat            (-gpd: DCBs)
#
# The file name defaults to the kind followed by ".dat". Commands given with -e before -c choose another
# terminal, e.g. -e "set terminal pngcairo; set output 'dcb.png'".
#
# The files are read by the character positions tarvo writes them with, never split at blanks: in a DCB row
# the system letter and a two-digit number are one word ("G10", but "G 5"), and a standard deviation of
# 100 or more joins the "+-" before it. The tab never occurs in these files, so each line is one field.

kind = ARG1
file = (ARGC >= 2) ? ARG2 : kind . ".dat"
set datafile separator "\t"

# Characters a to b (counted from 1) of a line of the file. Leading blanks are dropped from the field, so
# the ionosphere lines are placed by their first word, the day number, which ends in character 7.
dcbcut(a, b) = substr(strcol(1), a, b)
ionshift(x) = 7 - strlen(word(strcol(1), 1))
ioncut(a, b) = substr(strcol(1), a - ionshift(0), b - ionshift(0))

# Ionosphere lines: " " day(2-7) seconds(8-15) delay(16-27) " +-" sigma(31-38), in the linear file then
# rate(39-52) " +-" sigma(56-63). x is in hours from 0 h of the first day of the file.
day(x) = real(ioncut(2, 7))
hours(d0) = (day(0) - d0) * 24 + real(ioncut(8, 15)) / 3600
delay(x) = real(ioncut(16, 27))
sdelay(x) = real(ioncut(31, 38))
# The rate of the last line is drawn only where it is not exactly 0: at the default ionosphere (an interval
# per epoch) no observation or constraint reaches the last epoch's rate, and the file holds 0 for it.
rate(x) = ($0 == nlines - 1 && real(ioncut(39, 52)) == 0) ? NaN : real(ioncut(39, 52))
srate(x) = real(ioncut(56, 63))

# DCB rows: "R" and 8 blanks for the receiver, else "S", the letter in character 7 and the number in 8-9;
# then P1-C1(10-21) sigma(22-31) P2-C1(32-43) sigma(44-53), all in m. A DCB that the run did not
# estimate (no unknown, or no observation of it) is written "0.0000 0.0000" and is not drawn.
estimate(v, s) = (v == 0 && s == 0) ? NaN : v
p1c1(x) = estimate(real(dcbcut(10, 21)), real(dcbcut(22, 31)))
sp1c1(x) = real(dcbcut(22, 31))
p2c1(x) = estimate(real(dcbcut(32, 43)), real(dcbcut(44, 53)))
sp2c1(x) = real(dcbcut(44, 53))
satname(x) = (dcbcut(1, 1) eq "R") ? "REC" : sprintf("%s%02d", dcbcut(7, 7), int(dcbcut(8, 9)))

set grid
set key outside top center horizontal

if (kind eq "iono_linear" || kind eq "iono_epoch") {
    stats file using (day(0)) nooutput
    d0 = int(STATS_min)
    nlines = STATS_records
    set xlabel sprintf("hours from 0 h of MJD %d", d0)
    set ylabel "vertical delay at L1 [m]"
    set autoscale xfix
    set offsets graph 0.03, graph 0.03, graph 0.05, graph 0.05
    if (kind eq "iono_linear") {
        set title "Linear ionospheric delay per interval"
        set ytics nomirror
        set y2tics
        set y2label "delay rate [m/h]"
        plot file using (hours(d0)):(delay(0)):(sdelay(0)) with yerrorbars pt 7 ps 0.8 title "delay [m]", \
             file using (hours(d0)):(rate(0)):(srate(0)) axes x1y2 with yerrorbars pt 5 ps 0.8 \
                  title "rate [m/h]"
    } else {
        set title "Epoch-wise ionospheric delay"
        plot file using (hours(d0)):(delay(0)):(sdelay(0)) with yerrorbars pt 7 ps 0.4 title "delay [m]"
    }
} else {
    if (kind eq "dcb") {
        set title "Differential code biases with their standard deviations"
        set xlabel "satellite (REC: receiver)"
        set ylabel "DCB [m]"
        set xtics rotate by 90 right
        set offsets 0.5, 0.5, 0, 0
        # the labels come from a curve of their own that draws nothing, so that a row without a P1-C1
        # keeps its label
        plot file using 0:(NaN):xticlabels(satname(0)) with points notitle, \
             file using ($0 - 0.12):(p1c1(0)):(sp1c1(0)) with yerrorbars pt 7 ps 0.8 title "P1-C1", \
             file using ($0 + 0.12):(p2c1(0)):(sp2c1(0)) with yerrorbars pt 5 ps 0.8 title "P2-C1"
    } else {
        print "plots.gp: the kind is iono_linear, iono_epoch or dcb"
        exit status 1
    }
}
