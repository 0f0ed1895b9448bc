# Draws the runs of scripts/balance.sh: live enemies, level and health over seconds of play, one
# line per run; without upgrades the autoplay pilot in blue and the mecha standing still in red,
# the pilot with three steps of every track in green and the mecha standing still with all six
# in orange (a profile that was not played draws nothing).
# Usage: gnuplot -e "out='DIR'; seeds=N" scripts/balance.gp   (writes DIR/runs.png)
set terminal pngcairo size 1200,1350 font ",11"
set output out . "/runs.png"
set datafile separator ","
set datafile columnheaders
set key off
set grid
set xrange [0:600]
set xtics 60
run(profile, mode, s) = sprintf("%s/%s/%s-%d.csv", out, profile, mode, s)
half = (seeds + 1) / 2

set multiplot layout 3,1 title sprintf("%d seeded runs at 1/60 s: no upgrades, autoplay (blue) and standing still (red); three steps, autoplay (green); six steps, standing still (orange)", seeds)
do for [col in "2 5 6"] {
  c = int(col)
  set ylabel (c == 2 ? "live enemies" : c == 5 ? "level" : "health")
  if (c == 6) { set xlabel "seconds of play" }
  set yrange [0:*]
  plot for [s=1:seeds] run("none", "auto", s) using 1:c with lines lc rgb "#802060c0" lw 1, \
       for [s=1:seeds] run("none", "still", s) using 1:c with lines lc rgb "#80c03020" lw 1, \
       for [s=1:seeds] run("three", "auto", s) using 1:c with lines lc rgb "#b040a040" lw 1, \
       for [s=1:half] run("six", "still", s) using 1:c with lines lc rgb "#b0e08000" lw 1
}
unset multiplot
