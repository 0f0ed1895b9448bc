# Draws the runs of scripts/balance.sh: live enemies, level and health over seconds of play, one
# line per run; the autoplay pilot in blue, the mecha standing still in red.
# Usage: gnuplot -e "out='DIR'; seeds=N" scripts/balance.gp   (writes DIR/runs.png)
set terminal pngcairo size 1200,1350 font ",11"
set output out . "/runs.png"
set datafile separator ","
set datafile columnheaders
set key off
set grid
set xrange [0:600]
set xtics 60
auto(s) = sprintf("%s/auto-%d.csv", out, s)
still(s) = sprintf("%s/still-%d.csv", out, s)

set multiplot layout 3,1 title sprintf("%d seeded runs at 1/60 s: autoplay pilot (blue), standing still (red)", seeds)
set ylabel "live enemies"
set yrange [0:*]
plot for [s=1:seeds] auto(s) using 1:2 with lines lc rgb "#802060c0" lw 1, \
     for [s=1:seeds] still(s) using 1:2 with lines lc rgb "#80c03020" lw 1
set ylabel "level"
set yrange [0:*]
plot for [s=1:seeds] auto(s) using 1:5 with lines lc rgb "#802060c0" lw 1, \
     for [s=1:seeds] still(s) using 1:5 with lines lc rgb "#80c03020" lw 1
set ylabel "health"
set yrange [0:*]
set xlabel "seconds of play"
plot for [s=1:seeds] auto(s) using 1:6 with lines lc rgb "#802060c0" lw 1, \
     for [s=1:seeds] still(s) using 1:6 with lines lc rgb "#80c03020" lw 1
unset multiplot
